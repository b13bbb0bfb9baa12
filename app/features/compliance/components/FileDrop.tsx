import { useRef, useState, type DragEvent } from "react";
import { ACCEPTED_UPLOADS, readPickedFile, uploadRefusal, type PickedFile } from "../../../lib/compliance";
import { cn } from "../../../ui/foundations/cn";
import { Icon } from "../../../ui/icons/Icon";

/**
 * A drop area for one file. A file of another kind or over the size limit is
 * refused before it is read; the refusal shows under the area.
 */
export function FileDrop({ picked, onPick, accepts, label = "Drop a file, or browse", disabled }: { picked: PickedFile | null | undefined; onPick: (file: PickedFile) => void; accepts?: readonly string[]; label?: string; disabled?: boolean }) {
  const input = useRef<HTMLInputElement>(null);
  const [refusal, setRefusal] = useState<string | null>(null);
  const [over, setOver] = useState(false);
  const take = async (file: File | undefined) => {
    if (!file) return;
    const why = uploadRefusal(file);
    setRefusal(why);
    if (why) return;
    try {
      onPick(await readPickedFile(file));
    } catch {
      setRefusal("That file could not be read. Try another.");
    }
  };
  const drop = (e: DragEvent) => {
    e.preventDefault();
    setOver(false);
    if (!disabled) void take(e.dataTransfer.files[0]);
  };
  return (
    <div className="flex flex-col gap-1">
      <button
        type="button"
        disabled={disabled}
        onClick={() => input.current?.click()}
        onDragOver={(e) => {
          e.preventDefault();
          setOver(true);
        }}
        onDragLeave={() => setOver(false)}
        onDrop={drop}
        className={cn(
          "flex min-h-[56px] w-full flex-col items-center justify-center gap-0.5 rounded-md border border-dashed border-line-strong bg-sunken px-3 py-2 text-center text-[13px] text-fg-muted hover:bg-hover",
          over && "border-accent bg-accent-soft",
        )}
      >
        <span className="flex items-center gap-1.5 text-fg">
          <Icon name={picked ? "fileText" : "upload"} size={14} />
          {picked ? picked.name : label}
        </span>
        {accepts && accepts.length > 0 && <span className="text-[12px]">Any one of {accepts.map((a) => a.replace(/_/g, " ")).join(", ")}</span>}
      </button>
      <input
        ref={input}
        type="file"
        hidden
        accept={ACCEPTED_UPLOADS}
        data-file-input=""
        onChange={(e) => {
          void take(e.target.files?.[0]);
          e.target.value = "";
        }}
      />
      {refusal && (
        <p role="alert" className="text-[12px] text-danger">
          {refusal}
        </p>
      )}
    </div>
  );
}
