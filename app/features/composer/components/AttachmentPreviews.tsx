import { fileBadge, previewKind, type Attachment } from "../attachments";
import { Glyph } from "./glyphs";

/** Thumbnails of the draft's files, each with its remove button. */
export function AttachmentPreviews({ attachments, onRemove }: { attachments: readonly Attachment[]; onRemove: (id: string) => void }) {
  if (attachments.length === 0) return null;
  return (
    <ul aria-label="Attachments" className="flex flex-wrap gap-2 px-3 pt-3">
      {attachments.map((a) => {
        const kind = previewKind(a.file);
        return (
          <li key={a.id} className="group relative">
            {kind === "image" && <img src={a.url} alt={a.file.name} className="size-16 rounded-lg border border-line object-cover" />}
            {kind === "video" && (
              <div className="relative size-16 overflow-hidden rounded-lg border border-line bg-black">
                <video src={a.url} muted preload="metadata" className="size-full object-cover" />
                <span className="absolute bottom-1 left-1 flex items-center gap-0.5 rounded bg-black/60 px-1 text-[10px] font-medium text-white">
                  <Glyph name="video" size={10} />
                  Video
                </span>
              </div>
            )}
            {kind === "file" && (
              <div className="flex h-16 w-[180px] items-center gap-2 rounded-lg border border-line bg-surface px-2.5">
                <span className="flex size-8 shrink-0 items-center justify-center rounded-md bg-sunken text-fg-muted">
                  <Glyph name="file" size={16} />
                </span>
                <span className="flex min-w-0 flex-col">
                  <span className="truncate text-[12px] font-medium">{a.file.name}</span>
                  <span className="text-[11px] text-fg-muted">{fileBadge(a.file.name, a.file.size)}</span>
                </span>
              </div>
            )}
            <button
              type="button"
              aria-label="Remove attachment"
              onClick={() => onRemove(a.id)}
              className="absolute -top-1.5 -right-1.5 flex size-5 items-center justify-center rounded-full border border-line bg-raised text-fg-muted shadow-sm hover:text-fg"
            >
              <Glyph name="close" size={12} />
            </button>
          </li>
        );
      })}
    </ul>
  );
}
