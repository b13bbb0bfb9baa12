// A skill's instructions: plain text with paragraphs and line breaks, and
// action chips put in by typing "/" and choosing from the menu. The text form
// writes each chip as its action token; it is handed up on every change.
import { own } from "../../../lib/lookup";
import Document from "@tiptap/extension-document";
import HardBreak from "@tiptap/extension-hard-break";
import Mention from "@tiptap/extension-mention";
import Paragraph from "@tiptap/extension-paragraph";
import Placeholder from "@tiptap/extension-placeholder";
import Text from "@tiptap/extension-text";
import { UndoRedo } from "@tiptap/extensions";
import { PluginKey } from "@tiptap/pm/state";
import { exitSuggestion, type SuggestionKeyDownProps, type SuggestionProps } from "@tiptap/suggestion";
import { EditorContent, NodeViewWrapper, ReactNodeViewRenderer, useEditor, type NodeViewProps } from "@tiptap/react";
import { createContext, useContext, useEffect, useRef, useState, type RefObject } from "react";
import { createPortal } from "react-dom";
import { Avatar } from "../../../ui/foundations/Avatar";
import { cn } from "../../../ui/foundations/cn";
import { usePopoverZ } from "../../../ui/foundations/levelContext";
import { Icon } from "../../../ui/icons/Icon";
import { ringTargetDisplay, useTeamDirectory } from "../../../lib/numbers";
import { actionToolOf, chipName, newAction, newCustomAction, type CatalogueTool, type SkillAction } from "./actions";
import { ActionPopover } from "./ActionPopover";
import { ACTION_NODE, docFromInstructions, instructionsFromDoc } from "./instructionsText";
import { menuChoices, menuPlacement, moveHighlight, MENU_WIDTH, type MenuChoice } from "./slashMenu";
import type { ToolItem } from "../tools/useCustomTools";

export const TOOL_ICONS: Record<string, Parameters<typeof Icon>[0]["name"]> = {
  send_sms: "chatBubble",
  transfer_call: "phone",
  book_appointment: "clock",
  check_availability: "clock",
};

interface ChipContext {
  actions: readonly SkillAction[];
  tools: readonly ToolItem[];
  open: (id: string, anchor: HTMLElement) => void;
}
const Chips = createContext<ChipContext>({ actions: [], tools: [], open: () => undefined });

export interface InstructionsEditorProps {
  value: string;
  onChange: (text: string) => void;
  actions: readonly SkillAction[];
  onActionsChange: (next: SkillAction[]) => void;
  catalogue: readonly CatalogueTool[];
  tools: readonly ToolItem[];
  placeholder?: string;
}

interface MenuState {
  query: string;
  choices: MenuChoice[];
  highlight: number;
  caret: DOMRect | null;
  pick: (choice: MenuChoice) => void;
}

export function InstructionsEditor({ value, onChange, actions, onActionsChange, catalogue, tools, placeholder }: InstructionsEditorProps) {
  const [menu, setMenu] = useState<MenuState | null>(null);
  const menuRef = useRef<MenuState | null>(null);
  const latest = useRef({ catalogue, tools, actions, onChange, onActionsChange });
  latest.current = { catalogue, tools, actions, onChange, onActionsChange };
  const emitted = useRef(value);
  const [opened, setOpened] = useState<{ id: string; anchor: RefObject<HTMLElement | null> } | null>(null);
  const [pluginKey] = useState(() => new PluginKey("actionMenu"));
  const boxRef = useRef<HTMLDivElement>(null);

  const setMenuState = (next: MenuState | null) => {
    menuRef.current = next;
    setMenu(next);
  };

  const editor = useEditor({
    extensions: [
      Document,
      Paragraph,
      Text,
      HardBreak,
      UndoRedo,
      Placeholder.configure({ placeholder: placeholder ?? "" }),
      Mention.extend({
        name: ACTION_NODE,
        addNodeView() {
          return ReactNodeViewRenderer(ChipView, { as: "span" });
        },
        renderText({ node }) {
          return `@[action:${node.attrs.id}]`;
        },
      }).configure({
        deleteTriggerWithBackspace: true,
        HTMLAttributes: { class: "qm-action-chip" },
        suggestion: {
          pluginKey,
          char: "/",
          allowSpaces: false,
          startOfLine: false,
          items: ({ query }) => menuChoices(latest.current.catalogue, latest.current.tools, query),
          command: ({ editor: e, range, props }) => {
            const action = props as unknown as SkillAction;
            e.chain().focus().insertContentAt(range, [{ type: ACTION_NODE, attrs: { id: action.id } }, { type: "text", text: " " }]).run();
          },
          render: () => {
            const show = (props: SuggestionProps<MenuChoice>) => {
              const choices = menuChoices(latest.current.catalogue, latest.current.tools, props.query);
              const before = menuRef.current;
              // A new query puts the highlight back on the first choice.
              const highlight = before && before.query === props.query && before.highlight < choices.length ? before.highlight : 0;
              setMenuState({
                query: props.query,
                choices,
                highlight,
                caret: props.clientRect?.() ?? null,
                pick: (choice) => {
                  const action = actionFor(choice, latest.current.tools);
                  if (!action) return;
                  latest.current.onActionsChange([...latest.current.actions, action]);
                  props.command(action as never);
                },
              });
            };
            return {
              onStart: show,
              onUpdate: show,
              onExit: () => setMenuState(null),
              onKeyDown: ({ event, view }: SuggestionKeyDownProps) => {
                const state = menuRef.current;
                if (!state) return false;
                if (event.key === "ArrowDown" || event.key === "ArrowUp") {
                  setMenuState({ ...state, highlight: moveHighlight(state.highlight, event.key === "ArrowDown" ? 1 : -1, state.choices.length) });
                  return true;
                }
                if (event.key === "Enter" || event.key === "Tab") {
                  if (event.key === "Enter" && (event.shiftKey || event.metaKey || event.ctrlKey)) return false;
                  const choice = state.choices[state.highlight];
                  // With nothing to pick the key stays the editor's (a line break, a tab out).
                  if (!choice) return false;
                  state.pick(choice);
                  return true;
                }
                if (event.key === "Escape") {
                  // Escape closes the menu only, not the panel around the editor.
                  event.stopPropagation();
                  exitSuggestion(view, pluginKey);
                  setMenuState(null);
                  return true;
                }
                return false;
              },
            };
          },
        },
      }),
    ],
    content: docFromInstructions(value, actions.map((a) => a.id)),
    shouldRerenderOnTransaction: false,
    editorProps: {
      attributes: { "aria-label": "Instructions", role: "textbox", "aria-multiline": "true", class: "min-h-[160px] whitespace-pre-wrap break-words outline-none" },
      handleDOMEvents: {
        // Losing the focus closes the menu.
        blur: (view) => {
          if (menuRef.current) exitSuggestion(view, pluginKey);
          return false;
        },
      },
    },
    onUpdate: ({ editor: e }) => {
      const text = instructionsFromDoc(e.getJSON());
      emitted.current = text;
      latest.current.onChange(text);
    },
  });

  // A change of the text from outside reloads the editor without an update round.
  useEffect(() => {
    if (!editor || editor.isDestroyed || value === emitted.current) return;
    emitted.current = value;
    editor.commands.setContent(docFromInstructions(value, latest.current.actions.map((a) => a.id)), { emitUpdate: false });
  }, [editor, value]);

  const openedAction = opened ? actions.find((a) => a.id.toLowerCase() === opened.id.toLowerCase()) : undefined;
  const chips: ChipContext = {
    actions,
    tools,
    open: (id, anchor) => setOpened({ id, anchor: { current: anchor } }),
  };

  return (
    <Chips.Provider value={chips}>
      <div ref={boxRef} className="qm-editor qm-instructions-editor w-full rounded-lg border border-line bg-sunken px-3 py-2 text-[14px] leading-[22px] text-fg focus-within:border-line-strong" data-instructions-editor="">
        <EditorContent editor={editor} />
      </div>
      {menu && <SlashMenu state={menu} editorBox={boxRef.current?.getBoundingClientRect() ?? null} onHighlight={(i) => setMenuState({ ...menu, highlight: i })} />}
      {opened && openedAction && (
        <ActionPopover
          anchor={opened.anchor}
          action={openedAction}
          tools={tools}
          onChange={(next) => onActionsChange(actions.map((a) => (a.id === next.id ? next : a)))}
          onClose={() => setOpened(null)}
        />
      )}
    </Chips.Provider>
  );
}

function actionFor(choice: MenuChoice, tools: readonly ToolItem[]): SkillAction | null {
  if (choice.kind === "custom") {
    const tool = tools.find((t) => t.id === choice.id);
    return tool ? newCustomAction(tool) : null;
  }
  if (!choice.pickable) return null;
  const tool = actionToolOf(choice.entry.tool);
  return tool ? newAction(tool) : null;
}

/** A group's label in the "/" menu, exactly LABEL_HEIGHT tall (the menu is sized by it). */
const GroupLabel = ({ children }: { children: string }) => (
  <p className="h-[22px] px-2 pt-1 pb-0.5 text-[11px] leading-4 font-medium text-fg-subtle uppercase">{children}</p>
);

function SlashMenu({ state, editorBox, onHighlight }: { state: MenuState; editorBox: DOMRect | null; onHighlight: (index: number) => void }) {
  const z = usePopoverZ();
  const caret = state.caret;
  if (!caret) return null;
  const box = editorBox ?? caret;
  const rows = Math.max(1, state.choices.length);
  const actions = state.choices.filter((c) => c.kind === "catalogue");
  const custom = state.choices.filter((c) => c.kind === "custom");
  const labels = (actions.length > 0 ? 1 : 0) + (custom.length > 0 ? 1 : 0);
  const place = menuPlacement(caret, box, rows, window.innerHeight, labels);
  const row = (choice: MenuChoice) => {
    const index = state.choices.indexOf(choice);
    const selected = index === state.highlight;
    const disabled = choice.kind === "catalogue" && !choice.pickable;
    const name = choice.kind === "catalogue" ? choice.entry.name : choice.name;
    const detail = choice.kind === "catalogue" ? (disabled ? (choice.entry.requirement ?? "") : choice.entry.description) : choice.description;
    return (
      <div
        key={choice.key}
        role="option"
        aria-selected={selected}
        aria-disabled={disabled || undefined}
        data-choice={choice.key}
        className={cn("flex h-[46px] cursor-pointer items-center gap-2.5 rounded-md px-2", selected && "bg-selected", disabled && "cursor-default opacity-50")}
        onMouseEnter={() => onHighlight(index)}
        onMouseDown={(e) => {
          // Picking by pressing keeps the focus in the editor.
          e.preventDefault();
          state.pick(choice);
        }}
      >
        <span className="flex size-7 shrink-0 items-center justify-center rounded-md bg-sunken text-fg-muted">
          {choice.kind === "custom" ? <span className="font-mono text-[11px]">{"{ }"}</span> : <Icon name={own(TOOL_ICONS, choice.entry.tool) ?? "sparkle"} size={14} />}
        </span>
        <span className="flex min-w-0 flex-col">
          <span className="truncate text-[13px] leading-[18px]">{name}</span>
          {detail && <span className="truncate text-[11px] leading-[14px] text-fg-muted">{detail}</span>}
        </span>
      </div>
    );
  };
  return createPortal(
    <div role="listbox" aria-label="Actions" data-slash-menu={place.below ? "below" : "above"} className="fixed overflow-y-auto rounded-lg border border-line bg-raised p-1 shadow-pop" style={{ left: place.left, top: place.top, width: MENU_WIDTH, maxHeight: place.height, zIndex: z }} onMouseDown={(e) => e.preventDefault()}>
      {state.choices.length === 0 && <p className="px-2 py-2 text-[13px] text-fg-subtle">Nothing matches</p>}
      {actions.length > 0 && <GroupLabel>Actions</GroupLabel>}
      {actions.map(row)}
      {custom.length > 0 && <GroupLabel>Custom Tools</GroupLabel>}
      {custom.map(row)}
    </div>,
    document.body,
  );
}

/** An action chip: the tool's icon and name; a transfer also shows up to three of its targets. */
function ChipView({ node }: NodeViewProps) {
  const { actions, tools, open } = useContext(Chips);
  const directory = useTeamDirectory();
  const id = String(node.attrs.id ?? "").toLowerCase();
  const action = actions.find((a) => a.id.toLowerCase() === id);
  const ref = useRef<HTMLSpanElement>(null);
  if (!action) return <NodeViewWrapper as="span" />;
  const targets = action.tool === "transfer_call" ? (action.targets ?? []).slice(0, 3) : [];
  return (
    <NodeViewWrapper as="span" className="qm-action-chip-wrap" data-action-chip={action.tool}>
      <span
        ref={ref}
        role="button"
        tabIndex={-1}
        contentEditable={false}
        onClick={() => ref.current && open(action.id, ref.current)}
        className="mx-0.5 inline-flex cursor-pointer items-center gap-1 rounded-md border border-line bg-raised px-1.5 align-baseline text-[13px] leading-[20px] font-medium text-accent select-none hover:bg-hover"
      >
        {action.tool === "custom" ? <span className="font-mono text-[11px]">{"{ }"}</span> : <Icon name={own(TOOL_ICONS, action.tool) ?? "sparkle"} size={12} />}
        <span data-chip-name="">{chipName(action, tools)}</span>
        {targets.length > 0 && (
          <span className="ml-0.5 inline-flex -space-x-1">
            {targets.map((t, i) => {
              const shown = ringTargetDisplay(t, directory);
              return <Avatar key={i} name={shown.picture.kind === "avatar" ? (shown.picture.name ?? shown.title) : shown.title} photoUrl={shown.picture.kind === "avatar" ? shown.picture.photoUrl : null} teammate size={16} />;
            })}
          </span>
        )}
      </span>
    </NodeViewWrapper>
  );
}
