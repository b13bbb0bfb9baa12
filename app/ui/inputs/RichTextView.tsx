import { EditorContent, useEditor } from "@tiptap/react";
import { useEffect } from "react";
import { cn } from "../foundations/cn";
import { richTextSchema } from "./RichTextEditor";

/**
 * HTML written in the rich-text editor, shown read-only. The HTML is parsed
 * into the editor's schema (never put into the page as it came), so what a
 * teammate's note holds beyond the editor's own nodes and marks is dropped.
 */
export function RichTextView({ html, className, ariaLabel }: { html: string; className?: string; ariaLabel?: string }) {
  const editor = useEditor({
    extensions: richTextSchema(),
    content: html,
    editable: false,
    editorProps: { attributes: { ...(ariaLabel ? { "aria-label": ariaLabel } : {}), class: "text-[14px] leading-[21px] outline-none" } },
  });
  useEffect(() => {
    if (editor && !editor.isDestroyed && html !== editor.getHTML()) editor.commands.setContent(html, { emitUpdate: false });
  }, [editor, html]);
  return <EditorContent editor={editor} className={cn("qm-editor", className)} data-rich-text-view="" />;
}
