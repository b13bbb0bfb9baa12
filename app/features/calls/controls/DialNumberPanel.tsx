// "Dial a number" inside the add-someone picker: a number typed or tapped,
// turned into E.164 with the line it is dialled from.
import { useEffect, useRef, useState } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";
import { dialledE164 } from "../../../lib/phone/dialledNumber";
import { formatForLine } from "../../../lib/phone/phoneNumbers";
import { SmallIconButton } from "./ControlButton";
import { ControlIcon } from "./ControlIcon";
import type { OwnLineOption } from "./directory";
import { Keypad } from "./Keypad";
import { LineSelect } from "./LineSelect";

const TYPED = /^[0-9*#+]$/;

interface DialNumberPanelProps {
  /** The line the number is dialled from. */
  fromLine: string | null;
  /** Shown with "Call from" when the call has no line of its own. */
  lineChoice: { lines: OwnLineOption[]; onChange: (e164: string) => void } | null;
  onAdd: (e164: string) => void;
  onClose: () => void;
  z?: number;
}

export function DialNumberPanel({ fromLine, lineChoice, onAdd, onClose, z }: DialNumberPanelProps) {
  const [text, setText] = useState("");
  const e164 = dialledE164(text, fromLine);
  // Formatted as the line's region writes it, unless formatting would hide a typed key.
  const formatted = formatForLine(text, fromLine);
  const shown = formatted.replace(/[^0-9*#+]/g, "") === text ? formatted : text;
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    box.current?.focus({ preventScroll: true });
  }, []);
  const type = (key: string) => setText((t) => (t + key).slice(0, 20));
  const submit = () => {
    if (e164) onAdd(e164);
  };
  return (
    <div
      ref={box}
      tabIndex={-1}
      role="region"
      aria-label="Dial a number"
      className="flex flex-col gap-3 p-3 outline-none"
      onKeyDown={(event) => {
        // Keys typed here belong to the number, never to the window's shortcuts.
        event.stopPropagation();
        if (event.metaKey || event.ctrlKey || event.altKey) return;
        if (TYPED.test(event.key)) {
          event.preventDefault();
          type(event.key);
        } else if (event.key === "Backspace") {
          event.preventDefault();
          setText((t) => t.slice(0, -1));
        } else if (event.key === "Enter") {
          event.preventDefault();
          submit();
        } else if (event.key === "Escape") {
          event.preventDefault();
          onClose();
        }
      }}
    >
      <div className="flex items-center gap-2">
        <SmallIconButton label="Back" icon="back" onClick={onClose} />
        <h3 className="flex-1 text-[13px] font-semibold">Dial a number</h3>
      </div>
      {lineChoice && (
        <div className="flex items-center justify-between gap-2">
          <span className="text-[12px] text-fg-muted">Call from</span>
          <LineSelect lines={lineChoice.lines} value={fromLine} onChange={lineChoice.onChange} z={z} />
        </div>
      )}
      <div className="flex h-10 items-center gap-2 rounded-md bg-sunken px-3">
        <output aria-label="Number" className="min-w-0 flex-1 truncate text-[18px] tracking-wide tabular-nums">
          {text ? shown : <span className="text-[14px] text-fg-subtle">Type a number</span>}
        </output>
        {text && (
          <button type="button" aria-label="Delete" onClick={() => setText((t) => t.slice(0, -1))} className="text-fg-muted hover:text-fg">
            <ControlIcon name="backspace" size={18} />
          </button>
        )}
      </div>
      <Keypad onKey={type} plusOnHold size="sm" />
      <ActionButton disabled={!e164} onClick={submit}>
        Add number
      </ActionButton>
    </div>
  );
}
