// The header file of a media template: dropped, pasted or chosen, stored at
// once, shown as "Storing…" then "Stored".
import { useRef } from "react";
import { cn } from "../../../../ui/foundations/cn";
import { useFileDrop } from "../../../../ui/foundations/useFileDrop";
import { dropPrompt, mediaRule } from "../model/headerMedia";

export interface HeaderFileView {
  name: string;
  status: "uploading" | "stored";
}

export function HeaderMediaZone({ kind, file, onFile, onRemove }: { kind: string; file: HeaderFileView | null; onFile: (file: File) => void; onRemove: () => void }) {
  const input = useRef<HTMLInputElement>(null);
  const { over, dropProps } = useFileDrop(onFile);
  const rule = mediaRule(kind);
  return (
    <div
      data-header-zone=""
      tabIndex={0}
      {...dropProps}
      onPaste={(e) => {
        const pasted = e.clipboardData.files[0];
        if (pasted) {
          e.preventDefault();
          onFile(pasted);
        }
      }}
      className={cn("flex items-center gap-3 rounded-lg border border-dashed border-line-strong px-3 py-2.5 outline-none focus-visible:ring-2 focus-visible:ring-accent/30", over && "border-accent bg-accent-soft")}
    >
      <div className="flex min-w-0 flex-1 flex-col">
        {file ? (
          <>
            <span className="truncate text-[13px] font-medium">{file.name}</span>
            <span className="text-[12px] text-fg-muted">{file.status === "uploading" ? "Storing…" : "Stored"}</span>
          </>
        ) : (
          <>
            <span className="text-[13px]">{dropPrompt(kind)}</span>
            <span className="text-[12px] text-fg-muted">{rule.hint}</span>
          </>
        )}
      </div>
      {file ? (
        <button type="button" onClick={onRemove} className="text-[12px] font-medium text-fg-muted hover:text-fg">
          Remove the header file
        </button>
      ) : (
        <button type="button" onClick={() => input.current?.click()} className="text-[12px] font-medium text-accent">
          Choose
        </button>
      )}
      <input
        ref={input}
        type="file"
        hidden
        aria-label={`Header ${kind}`}
        accept={rule.accept?.join(",")}
        onChange={(e) => {
          const chosen = e.target.files?.[0];
          e.target.value = "";
          if (chosen) onFile(chosen);
        }}
      />
    </div>
  );
}
