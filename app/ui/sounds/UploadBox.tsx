import { fileSizeText } from "../../lib/sounds";
import { PlainButton } from "../foundations/buttons";
import { cn } from "../foundations/cn";
import { useFileDrop } from "../foundations/useFileDrop";
import { Icon } from "../icons/Icon";
import { IconAction } from "./parts";

interface UploadBoxProps {
  file: File | null;
  onChoose: () => void;
  onDropFile: (file: File) => void;
  onRemove: () => void;
  hint?: string;
}

/** Click or drop a file; with one chosen, its name and size, "Remove file" and the hint. */
export function UploadBox({ file, onChoose, onDropFile, onRemove, hint = "MP3, WAV or M4A." }: UploadBoxProps) {
  const { over, dropProps } = useFileDrop(onDropFile);
  if (!file) {
    return (
      <PlainButton
        onClick={onChoose}
        {...dropProps}
        data-upload-box=""
        className={cn(
          "flex h-full w-full flex-col items-center justify-center gap-1.5 rounded-lg border border-dashed border-line-strong text-center hover:bg-hover",
          over && "border-accent bg-accent-soft",
        )}
      >
        <Icon name="upload" size={20} className="text-fg-muted" />
        <span className="text-[13px] font-medium text-fg">Click to upload or drag &amp; drop</span>
        <span className="text-[12px] text-fg-muted">MP3, WAV or M4A · up to 20 MB</span>
      </PlainButton>
    );
  }
  return (
    <div className="flex h-full flex-col justify-center gap-2" data-upload-box="">
      <div className="flex items-center gap-3 rounded-lg border border-line bg-sunken px-3 py-2.5">
        <span className="flex size-8 shrink-0 items-center justify-center rounded-md bg-surface text-fg-muted">
          <Icon name="music" size={16} />
        </span>
        <span className="flex min-w-0 flex-1 flex-col">
          <span className="truncate text-[13px] text-fg">{file.name}</span>
          <span className="text-[12px] text-fg-muted">{fileSizeText(file.size)}</span>
        </span>
        <IconAction label="Remove file" onClick={onRemove}>
          <Icon name="close" size={15} />
        </IconAction>
      </div>
      <p className="text-[12px] leading-[16px] text-fg-muted">{hint}</p>
    </div>
  );
}
