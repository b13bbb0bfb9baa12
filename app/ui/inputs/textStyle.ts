import { Mark, mergeAttributes } from "@tiptap/core";

declare module "@tiptap/core" {
  interface Commands<ReturnType> {
    textStyle: {
      setFontFamily: (family: string | null) => ReturnType;
      setFontSize: (size: string | null) => ReturnType;
    };
  }
}

/**
 * A <span style> mark carrying font family and font size. Setting either to
 * null clears it; a span left with neither is removed.
 */
export const TextStyle = Mark.create({
  name: "textStyle",
  addAttributes() {
    return {
      fontFamily: {
        default: null,
        parseHTML: (el) => (el as HTMLElement).style.fontFamily || null,
        renderHTML: (attrs) => (attrs.fontFamily ? { style: `font-family: ${attrs.fontFamily}` } : {}),
      },
      fontSize: {
        default: null,
        parseHTML: (el) => (el as HTMLElement).style.fontSize || null,
        renderHTML: (attrs) => (attrs.fontSize ? { style: `font-size: ${attrs.fontSize}` } : {}),
      },
    };
  },
  parseHTML() {
    return [{ tag: "span", getAttrs: (el) => ((el as HTMLElement).hasAttribute("style") ? {} : false) }];
  },
  renderHTML({ HTMLAttributes }) {
    return ["span", mergeAttributes(HTMLAttributes), 0];
  },
  addCommands() {
    const apply =
      (attr: "fontFamily" | "fontSize", value: string | null) =>
      ({ chain, editor }: { chain: () => any; editor: any }) => {
        const current = editor.getAttributes("textStyle");
        const next = { ...current, [attr]: value };
        if (!next.fontFamily && !next.fontSize) return chain().unsetMark("textStyle").run();
        return chain().setMark("textStyle", next).run();
      };
    return {
      setFontFamily: (family) => apply("fontFamily", family),
      setFontSize: (size) => apply("fontSize", size),
    };
  },
});
