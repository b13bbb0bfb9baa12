import { useState } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { formatForLine, toE164ForLine } from "../../../lib/phone/phoneNumbers";

const KEYS = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"] as const;
const LETTERS: Record<string, string> = { "2": "ABC", "3": "DEF", "4": "GHI", "5": "JKL", "6": "MNO", "7": "PQRS", "8": "TUV", "9": "WXYZ", "0": "+" };

/** "Message a number": a typed or tapped number, read in the chosen line's context. */
export function NumberPad({ open, onOpenChange, lineE164, onChoose }: { open: boolean; onOpenChange: (open: boolean) => void; lineE164: string; onChoose: (e164: string) => void }) {
  const [text, setText] = useState("");
  const e164 = toE164ForLine(text, lineE164);
  const submit = () => {
    if (!e164) return;
    onChoose(e164);
    setText("");
  };
  return (
    <DialogShell
      open={open}
      onOpenChange={onOpenChange}
      title="Message a number"
      width={320}
      level="nested"
      footer={
        <ActionButton variant="primary" disabled={!e164} onClick={submit}>
          Message
        </ActionButton>
      }
    >
      <input
        autoFocus
        type="tel"
        aria-label="Number"
        value={text}
        onChange={(e) => setText(formatForLine(e.target.value, lineE164))}
        onKeyDown={(e) => e.key === "Enter" && submit()}
        placeholder="Enter a number"
        className="h-11 w-full rounded-md border border-line bg-surface px-3 text-center text-[18px] tracking-wide text-fg outline-none focus:border-line-strong"
      />
      <div className="grid grid-cols-3 gap-2">
        {KEYS.map((key) => (
          <button
            key={key}
            type="button"
            aria-label={key}
            onClick={() => setText((t) => formatForLine(t + key, lineE164))}
            className="flex h-12 flex-col items-center justify-center rounded-lg bg-sunken text-[18px] leading-none font-medium text-fg hover:bg-hover"
          >
            {key}
            <span className="mt-0.5 h-3 text-[9px] tracking-widest text-fg-subtle">{LETTERS[key] ?? ""}</span>
          </button>
        ))}
      </div>
    </DialogShell>
  );
}
