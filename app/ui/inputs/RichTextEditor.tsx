import Placeholder from "@tiptap/extension-placeholder";
import { EditorContent, useEditor, type Editor } from "@tiptap/react";
import StarterKit from "@tiptap/starter-kit";
import { useEffect, useRef } from "react";
import { cn } from "../foundations/cn";
import { dialogLevels } from "../foundations/levels";
import { Menu, MenuCheckboxItem } from "../foundations/Menu";
import { Tooltip } from "../foundations/Tooltip";
import { Icon } from "../icons/Icon";
import type { GlyphName } from "../icons/glyphs";
import { TextStyle } from "./textStyle";

export const editorFonts = [
  { label: "Sans-serif", family: "ui-sans-serif, system-ui, sans-serif" },
  { label: "Serif", family: "ui-serif, Georgia, Cambria, serif" },
  { label: "Monospace", family: "ui-monospace, SFMono-Regular, Menlo, monospace" },
] as const;
export const editorSizes = [12, 14, 16, 18, 20, 24] as const;
const defaultSize = 14;

export type EditorTone = "light" | "sunken" | "dark";

interface RichTextEditorProps {
  value: string;
  onChange: (html: string) => void;
  tone?: EditorTone;
  minHeight?: number;
  placeholder?: string;
  ariaLabel?: string;
}

const toneClass: Record<EditorTone, string> = {
  light: "bg-surface text-fg border-line-strong",
  sunken: "bg-sunken text-fg border-line",
  dark: "bg-neutral-900 text-neutral-100 border-neutral-700",
};

const marks: ReadonlyArray<{ label: string; shortcut: string; icon: GlyphName; active: (e: Editor) => boolean; run: (e: Editor) => void }> = [
  { label: "Bold", shortcut: "mod+b", icon: "bold", active: (e) => e.isActive("bold"), run: (e) => e.chain().focus().toggleBold().run() },
  { label: "Italic", shortcut: "mod+i", icon: "italic", active: (e) => e.isActive("italic"), run: (e) => e.chain().focus().toggleItalic().run() },
  { label: "Underline", shortcut: "mod+u", icon: "underline", active: (e) => e.isActive("underline"), run: (e) => e.chain().focus().toggleUnderline().run() },
  { label: "Strikethrough", shortcut: "mod+shift+s", icon: "strikethrough", active: (e) => e.isActive("strike"), run: (e) => e.chain().focus().toggleStrike().run() },
  { label: "Bulleted list", shortcut: "mod+shift+8", icon: "listBullet", active: (e) => e.isActive("bulletList"), run: (e) => e.chain().focus().toggleBulletList().run() },
];

const toolbarButton = "inline-flex h-7 items-center gap-1 rounded-md px-1.5 text-[12px] text-current opacity-75 hover:bg-hover hover:opacity-100 aria-pressed:bg-hover aria-pressed:opacity-100";

function Toolbar({ editor }: { editor: Editor }) {
  const menuZ = dialogLevels.nested.popover;
  const family = editor.getAttributes("textStyle").fontFamily as string | undefined;
  const font = editorFonts.find((f) => f.family === family) ?? editorFonts[0];
  const sizeAttr = editor.getAttributes("textStyle").fontSize as string | undefined;
  const size = sizeAttr ? parseInt(sizeAttr, 10) : defaultSize;
  return (
    <div role="toolbar" aria-label="Formatting" className="flex flex-wrap items-center gap-0.5 border-t border-current/10 px-1.5 py-1">
      <Menu side="top" z={menuZ} width="narrow" trigger={<button type="button" className={toolbarButton} aria-label="Font">{font.label}<Icon name="chevronDown" size={12} /></button>}>
        {editorFonts.map((f, i) => (
          <MenuCheckboxItem key={f.label} checked={f === font} onCheckedChange={() => editor.chain().focus().setFontFamily(i === 0 ? null : f.family).run()}>
            <span style={{ fontFamily: f.family }}>{f.label}</span>
          </MenuCheckboxItem>
        ))}
      </Menu>
      <Menu side="top" z={menuZ} width="auto" trigger={<button type="button" className={toolbarButton} aria-label="Size">{size}<Icon name="chevronDown" size={12} /></button>}>
        {editorSizes.map((s) => (
          <MenuCheckboxItem key={s} checked={s === size} onCheckedChange={() => editor.chain().focus().setFontSize(s === defaultSize ? null : `${s}px`).run()}>
            {s}
          </MenuCheckboxItem>
        ))}
      </Menu>
      <span aria-hidden className="mx-0.5 h-4 w-px bg-current opacity-15" />
      {marks.map((m) => (
        <Tooltip key={m.label} label={m.label} shortcut={m.shortcut} side="top">
          <button type="button" aria-label={m.label} aria-pressed={m.active(editor)} className={cn(toolbarButton, "w-6 justify-center px-0")} onClick={() => m.run(editor)}>
            <Icon name={m.icon} size={15} />
          </button>
        </Tooltip>
      ))}
    </div>
  );
}

/**
 * What the rich-text editor keeps: paragraphs, line breaks, bold, italic,
 * underline, strikethrough, lists, inline code and font styles. HTML shown
 * read-only goes through the same schema, so anything else (scripts, images,
 * links, handlers) never reaches the page.
 */
export function richTextSchema() {
  return [StarterKit.configure({ heading: false, blockquote: false, codeBlock: false, horizontalRule: false, link: false }), TextStyle];
}

/** A rich-text editor that keeps HTML. */
export function RichTextEditor({ value, onChange, tone = "light", minHeight = 320, placeholder = "Start typing your content…", ariaLabel = "Content" }: RichTextEditorProps) {
  const onChangeRef = useRef(onChange);
  onChangeRef.current = onChange;
  const editor = useEditor({
    extensions: [...richTextSchema(), Placeholder.configure({ placeholder })],
    content: value,
    shouldRerenderOnTransaction: true,
    editorProps: { attributes: { "aria-label": ariaLabel, role: "textbox", "aria-multiline": "true", class: "px-3 py-2.5 text-[14px] leading-[21px]" } },
    onUpdate: ({ editor: e }) => onChangeRef.current(e.getHTML()),
  });

  // A value from outside replaces the document only when it differs, and never echoes back as a change.
  useEffect(() => {
    if (!editor || editor.isDestroyed) return;
    if (value !== editor.getHTML()) editor.commands.setContent(value, { emitUpdate: false });
  }, [editor, value]);

  return (
    <div className={cn("qm-editor flex flex-col overflow-hidden rounded-lg border", toneClass[tone])}>
      <EditorContent editor={editor} className="flex-1 overflow-y-auto [&_.ProseMirror]:h-full" style={{ minHeight }} />
      {editor && <Toolbar editor={editor} />}
    </div>
  );
}
