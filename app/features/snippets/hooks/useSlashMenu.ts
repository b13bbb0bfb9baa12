// The "/" menu's state for one text box: the token, its items, the
// highlight, dismissal, and what taking an item does to the text.
import { useEffect, useMemo, useState, type KeyboardEvent } from "react";
import { fillSnippet, type SnippetFields } from "../variables";
import type { SnippetEntry } from "../snippetShape";
import {
  findSlashToken,
  insertSlash,
  onlyCreate,
  replaceToken,
  slashEmptyState,
  slashHints,
  slashItems,
  snippetsOnOffer,
  withoutToken,
  type SlashItem,
} from "../slashMenu";

export interface SnippetContext {
  phoneNumberId: string | null;
  fields: SnippetFields;
}

/** What the editor opens with when the menu makes a snippet. */
export interface EditorStart {
  name: string;
  body: string;
}

export interface SlashMenuOptions {
  text: string;
  caret: number;
  /** Null when the text box offers no snippets. */
  context: SnippetContext | null;
  snippets: readonly SnippetEntry[];
  /** Puts new text in the box with the caret at `caret`. */
  apply: (text: string, caret: number) => void;
  openEditor: (start: EditorStart) => void;
}

export function useSlashMenu({ text, caret, context, snippets, apply, openEditor }: SlashMenuOptions) {
  const token = context ? findSlashToken(text, caret) : null;
  const offered = useMemo(() => (context ? snippetsOnOffer(snippets, context.phoneNumberId) : []), [snippets, context]);
  const draft = token ? withoutToken(text, token).text.trim() : "";
  const items = useMemo(() => (token ? slashItems({ offered, total: snippets.length, query: token.query, draft }) : []), [token?.query, token?.start, offered, snippets.length, draft]);
  const [dismissed, setDismissed] = useState<{ start: number; query: string } | null>(null);
  const [highlight, setHighlight] = useState(0);

  // The highlight goes back to the first item whenever the query changes.
  useEffect(() => {
    setHighlight(0);
  }, [token?.query, token?.start]);

  const open = !!token && items.length > 0 && !(dismissed && dismissed.start === token.start && dismissed.query === token.query);
  const current = Math.min(highlight, Math.max(0, items.length - 1));

  const take = (item: SlashItem) => {
    if (!token || !context) return;
    if (item.kind === "snippet") {
      const next = replaceToken(text, token, fillSnippet(item.snippet.body, context.fields));
      apply(next.text, next.caret);
      return;
    }
    const next = withoutToken(text, token);
    apply(next.text, next.caret);
    if (item.kind === "create") openEditor({ name: item.name ?? "", body: next.text.trim() });
    else openEditor({ name: "", body: "" });
  };

  const newSnippet = () => {
    if (token) {
      const next = withoutToken(text, token);
      apply(next.text, next.caret);
    }
    openEditor({ name: "", body: "" });
  };

  /** Handles a key of the text box; true when the menu used it. */
  const onKeyDown = (e: KeyboardEvent): boolean => {
    if (!open || e.nativeEvent.isComposing) return false;
    switch (e.key) {
      case "ArrowDown":
        e.preventDefault();
        setHighlight((current + 1) % items.length);
        return true;
      case "ArrowUp":
        e.preventDefault();
        setHighlight((current - 1 + items.length) % items.length);
        return true;
      case "Escape":
        // Closes the menu only, not a dialog or panel around the composer.
        e.preventDefault();
        e.stopPropagation();
        setDismissed({ start: token!.start, query: token!.query });
        return true;
      case "Tab":
      case "Enter":
        if (e.key === "Enter" && e.shiftKey) return false;
        e.preventDefault();
        take(items[current]!);
        return true;
      default:
        return false;
    }
  };

  /** Leaving the box while matches show takes the token out. */
  const onBlur = () => {
    if (open && token && items.some((i) => i.kind === "snippet")) {
      const next = withoutToken(text, token);
      apply(next.text, next.caret);
    }
  };

  const insertTrigger = () => {
    const next = insertSlash(text, caret);
    apply(next.text, next.caret);
  };

  return {
    open,
    items,
    highlight: current,
    setHighlight,
    take,
    newSnippet,
    onKeyDown,
    onBlur,
    insertTrigger,
    hints: slashHints(items, current),
    // Hidden when the only item already makes a snippet without a name.
    showNewAction: !(items.length === 1 && (items[0]!.kind === "new" || (items[0]!.kind === "create" && !items[0]!.name))),
    emptyState: token ? slashEmptyState({ offered, total: snippets.length, query: token.query, phoneNumberId: context?.phoneNumberId ?? null }) : null,
    onlyCreate: onlyCreate(items),
  };
}

export type SlashMenuState = ReturnType<typeof useSlashMenu>;
