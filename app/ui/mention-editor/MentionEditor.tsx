import { Extension } from "@tiptap/core";
import Document from "@tiptap/extension-document";
import HardBreak from "@tiptap/extension-hard-break";
import Mention from "@tiptap/extension-mention";
import Paragraph from "@tiptap/extension-paragraph";
import Placeholder from "@tiptap/extension-placeholder";
import Text from "@tiptap/extension-text";
import { UndoRedo } from "@tiptap/extensions";
import { exitSuggestion, type SuggestionKeyDownProps, type SuggestionProps } from "@tiptap/suggestion";
import { EditorContent, useEditor, type Editor } from "@tiptap/react";
import { forwardRef, useEffect, useImperativeHandle, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from "react";
import { createPortal } from "react-dom";
import { Avatar } from "../foundations/Avatar";
import { cn } from "../foundations/cn";
import { dialogLevels } from "../foundations/levels";
import { docToText, matchPeople, textToDoc, type MentionPerson } from "./mentionText";

export type { MentionPerson } from "./mentionText";

export interface MentionEditorHandle {
  /** The text form: line breaks between paragraphs, chips as "@[user:{id}]". */
  getText(): string;
  /** Replaces the body with a text form (tokens become chips again). */
  setText(text: string): void;
  clear(): void;
  focus(): void;
}

export interface MentionEditorProps {
  /** The teammates offered after "@"; with `mentions` off the editor is a plain box. */
  people: readonly MentionPerson[];
  mentions?: boolean;
  placeholder?: string;
  disabled?: boolean;
  ariaLabel?: string;
  /** Called with the text form after every change. */
  onChange?: (text: string) => void;
  /** Enter or Mod-Enter, unless an input method is composing or the picker is open. */
  onSubmit?: (text: string) => void;
  /** Stacking order of the picker; defaults above the side panel and dialogs. */
  pickerZ?: number;
  className?: string;
}

const MAX_HEIGHT = 300;
const boxClass =
  "qm-editor qm-mention-editor w-full overflow-y-auto rounded-lg border border-line bg-surface px-3 py-2 text-[14px] leading-[20px] text-fg outline-none focus-within:border-line-strong";

interface PickerState {
  items: MentionPerson[];
  highlight: number;
  rect: DOMRect | null;
  choose: (person: MentionPerson) => void;
}

/** A comment box: paragraphs, text and line breaks, with "@" teammate mentions. */
export const MentionEditor = forwardRef<MentionEditorHandle, MentionEditorProps>(function MentionEditor(props, ref) {
  if (props.mentions === false) return <PlainBox {...props} handleRef={ref} />;
  return <RichBox {...props} handleRef={ref} />;
});

type BoxProps = MentionEditorProps & { handleRef: React.ForwardedRef<MentionEditorHandle> };

function RichBox({ people, placeholder, disabled, ariaLabel = "Comment", onChange, onSubmit, pickerZ, className, handleRef }: BoxProps) {
  const [picker, setPicker] = useState<PickerState | null>(null);
  const pickerRef = useRef<PickerState | null>(null);
  pickerRef.current = picker;
  const peopleRef = useRef(people);
  peopleRef.current = people;
  const onChangeRef = useRef(onChange);
  onChangeRef.current = onChange;
  const onSubmitRef = useRef(onSubmit);
  onSubmitRef.current = onSubmit;

  const editor = useEditor({
    extensions: [
      Document,
      Paragraph,
      Text,
      HardBreak,
      UndoRedo,
      Placeholder.configure({ placeholder: placeholder ?? "" }),
      submitKeys(() => pickerRef.current !== null, (text) => onSubmitRef.current?.(text)),
      Mention.configure({
        deleteTriggerWithBackspace: true,
        HTMLAttributes: { class: "qm-mention-chip" },
        renderText: ({ node }) => `@${node.attrs.label ?? node.attrs.id}`,
        renderHTML: ({ node, options }) => ["span", { ...options.HTMLAttributes, "data-mention-id": node.attrs.id }, `@${node.attrs.label ?? ""}`],
        suggestion: {
          char: "@",
          items: ({ query }) => matchPeople(peopleRef.current, query),
          command: ({ editor: e, range, props: person }) => {
            const chosen = person as MentionPerson;
            e.chain().focus().insertContentAt(range, [{ type: "mention", attrs: { id: chosen.id, label: chosen.name } }, { type: "text", text: " " }]).run();
          },
          render: () => pickerRenderer(setPicker, pickerRef, (query) => matchPeople(peopleRef.current, query)),
        },
      }),
    ],
    editable: !disabled,
    shouldRerenderOnTransaction: false,
    editorProps: {
      attributes: { "aria-label": ariaLabel, role: "textbox", "aria-multiline": "true", class: "min-h-[20px] whitespace-pre-wrap break-words" },
      handleDOMEvents: {
        // Leaving the editor closes the picker.
        blur: (view) => {
          if (pickerRef.current) exitSuggestion(view);
          return false;
        },
      },
    },
    onUpdate: ({ editor: e }) => onChangeRef.current?.(docToText(e.getJSON())),
  });

  useEffect(() => {
    if (editor && !editor.isDestroyed) editor.setEditable(!disabled);
  }, [editor, disabled]);

  useImperativeHandle(
    handleRef,
    () => ({
      getText: () => (editor ? docToText(editor.getJSON()) : ""),
      setText: (text) => editor?.commands.setContent(textToDoc(text, peopleRef.current), { emitUpdate: true }),
      clear: () => editor?.commands.clearContent(true),
      focus: () => editor?.commands.focus("end"),
    }),
    [editor],
  );

  return (
    <>
      <div className={cn(boxClass, disabled && "opacity-60", className)} style={{ maxHeight: MAX_HEIGHT }} data-disabled={disabled || undefined}>
        <EditorContent editor={editor} />
      </div>
      {picker && <MentionPicker state={picker} z={pickerZ ?? dialogLevels.nestedTop.popover} />}
    </>
  );
}

/** Enter and Mod-Enter send; they are left alone while the picker is open or an input method composes. */
function submitKeys(pickerOpen: () => boolean, submit: (text: string) => void) {
  const send = ({ editor }: { editor: Editor }) => {
    if (pickerOpen() || editor.view.composing) return false;
    submit(docToText(editor.getJSON()));
    return true;
  };
  return Extension.create({
    name: "mentionEditorSubmit",
    priority: 1000,
    addKeyboardShortcuts() {
      return { Enter: send, "Mod-Enter": send };
    },
  });
}

function pickerRenderer(
  setPicker: (s: PickerState | null) => void,
  current: React.RefObject<PickerState | null>,
  match: (query: string) => MentionPerson[],
) {
  const show = (props: SuggestionProps<MentionPerson>, keepHighlight: boolean) => {
    // The list is worked out here, at once, so it never flashes empty while the plugin resolves its items.
    const items = match(props.query);
    const before = current.current;
    const highlight = keepHighlight && before && before.highlight < items.length ? before.highlight : 0;
    const next: PickerState = { items, highlight, rect: props.clientRect?.() ?? null, choose: (person) => props.command(person) };
    current.current = next;
    setPicker(next);
  };
  return {
    onStart: (props: SuggestionProps<MentionPerson>) => show(props, false),
    onUpdate: (props: SuggestionProps<MentionPerson>) => show(props, false),
    onExit: () => {
      current.current = null;
      setPicker(null);
    },
    onKeyDown: ({ event }: SuggestionKeyDownProps) => {
      const state = current.current;
      if (!state) return false;
      const count = state.items.length;
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        if (!count) return true;
        const step = event.key === "ArrowDown" ? 1 : -1;
        const next = { ...state, highlight: (state.highlight + step + count) % count };
        current.current = next;
        setPicker(next);
        return true;
      }
      if (event.key === "Enter" || event.key === "Tab") {
        // Shift, Ctrl or Meta with Enter stay the editor's own.
        if (event.key === "Enter" && (event.shiftKey || event.ctrlKey || event.metaKey)) return false;
        const person = state.items[state.highlight];
        if (person) state.choose(person);
        return true;
      }
      if (event.key === "Escape") {
        current.current = null;
        setPicker(null);
        return true;
      }
      return false;
    },
  };
}

function MentionPicker({ state, z }: { state: PickerState; z: number }) {
  const rect = state.rect;
  const below = rect ? rect.bottom + 4 : 0;
  // Above the caret when the list would run past the bottom of the window.
  const openUp = rect ? below + 240 > window.innerHeight : false;
  const style: React.CSSProperties = rect
    ? { position: "fixed", left: Math.max(8, Math.min(rect.left, window.innerWidth - 248)), ...(openUp ? { bottom: window.innerHeight - rect.top + 4 } : { top: below }), zIndex: z }
    : { display: "none" };
  return createPortal(
    <div role="listbox" aria-label="Teammates" style={style} className="w-60 overflow-hidden rounded-lg border border-line bg-raised p-1 shadow-lg" onMouseDown={(e) => e.preventDefault()}>
      {state.items.length === 0 ? (
        <p className="px-2 py-1.5 text-[13px] text-fg-subtle">No teammates found</p>
      ) : (
        state.items.map((person, index) => (
          <button
            key={person.id}
            type="button"
            role="option"
            aria-selected={index === state.highlight}
            className={cn("flex w-full items-center gap-2 rounded-md px-2 py-1 text-left text-[13px] text-fg", index === state.highlight ? "bg-selected" : "hover:bg-hover")}
            onClick={() => state.choose(person)}
          >
            <Avatar name={person.name} photoUrl={person.photoUrl} teammate size={22} />
            <span className="truncate">{person.name}</span>
          </button>
        ))
      )}
    </div>,
    document.body,
  );
}

/** The box used while mentions are off: the same keys, plain text. */
function PlainBox({ placeholder, disabled, ariaLabel = "Comment", onChange, onSubmit, className, handleRef }: BoxProps) {
  const area = useRef<HTMLTextAreaElement>(null);
  const [value, setValue] = useState("");
  const valueRef = useRef(value);
  valueRef.current = value;
  const update = (text: string) => {
    valueRef.current = text;
    setValue(text);
    onChange?.(text);
  };
  useImperativeHandle(handleRef, () => ({
    getText: () => valueRef.current,
    setText: update,
    clear: () => update(""),
    focus: () => area.current?.focus(),
  }));
  // The box grows with its text up to the editor's height.
  useEffect(() => {
    const el = area.current;
    if (!el) return;
    el.style.height = "auto";
    el.style.height = `${Math.min(el.scrollHeight + 2, MAX_HEIGHT)}px`;
  }, [value]);
  const onKeyDown = (event: ReactKeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== "Enter" || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    onSubmit?.(valueRef.current);
  };
  return (
    <textarea
      ref={area}
      rows={1}
      aria-label={ariaLabel}
      placeholder={placeholder}
      disabled={disabled}
      value={value}
      onChange={(e) => update(e.target.value)}
      onKeyDown={onKeyDown}
      className={cn(boxClass, "resize-none placeholder:text-fg-subtle disabled:opacity-60", className)}
      style={{ maxHeight: MAX_HEIGHT }}
    />
  );
}
