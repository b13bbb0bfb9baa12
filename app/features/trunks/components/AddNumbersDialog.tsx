import { useVirtualizer } from "@tanstack/react-virtual";
import { useMemo, useRef, useState } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { TextArea } from "../../../ui/foundations/fields";
import { StatusTag, type TagTone } from "../../../ui/foundations/StatusTag";
import { localeRegion } from "../../../lib/phone/phoneNumbers";
import { addNumbersToTrunk } from "../api/trunkActions";
import { addNumbersButton, parsePastedNumbers, pastedLineText, readyNumbers, type PastedLine, type PastedState } from "../model/pasteParser";
import type { Trunk, TrunkNumber } from "../model/trunkLines";

const TONES: Record<PastedState, TagTone> = { ready: "positive", taken: "quiet", invalid: "negative" };

/** "Add numbers to …": a paste read line by line; only the ready numbers are sent. */
export function AddNumbersDialog({ trunk, trunks, numbers, onClose }: { trunk: Trunk; trunks: readonly Trunk[]; numbers: readonly TrunkNumber[]; onClose: () => void }) {
  const [text, setText] = useState("");
  const [sending, setSending] = useState(false);
  const taken = useMemo(() => {
    const byNumber = new Map(numbers.map((n) => [n.phoneNumber, n.trunkId]));
    const names = new Map(trunks.map((t) => [t.id, t.name]));
    return { trunkOf: (e164: string) => byNumber.get(e164), trunkName: (id: string) => names.get(id) };
  }, [numbers, trunks]);
  const region = useMemo(() => localeRegion(), []);
  const lines = useMemo(() => parsePastedNumbers(text, taken, region), [text, taken, region]);
  const ready = readyNumbers(lines);
  const button = addNumbersButton(ready.length, sending);
  const add = async () => {
    if (!button.enabled) return;
    setSending(true);
    const done = await addNumbersToTrunk(trunk.id, ready);
    setSending(false);
    if (done) onClose();
  };
  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && onClose()}
      title={`Add numbers to ${trunk.name}`}
      footer={
        <ActionButton disabled={!button.enabled} onClick={() => void add()}>
          {button.label}
        </ActionButton>
      }
    >
      <div className="flex flex-col gap-3 p-4 text-[13px]">
        <p>Numbers your carrier already sends you. We do not buy these and never bill them — they simply arrive on this trunk.</p>
        <label className="flex flex-col gap-1.5">
          <span className="text-[12px] font-medium text-fg-muted">Numbers</span>
          <TextArea rows={4} autoFocus value={text} onChange={(e) => setText(e.target.value)} placeholder={"+44 20 7946 0000\n+1 202 555 0143"} className="h-auto font-mono text-[13px]" />
          <span className="text-[12px] text-fg-subtle">One per line. Any format — we tidy it.</span>
        </label>
        {button.overLimit && (
          <p role="alert" className="text-[12px] text-danger">
            {button.overLimit}
          </p>
        )}
        {lines.length > 0 && (
          <section aria-label="What we understood" className="flex flex-col gap-1">
            <h3 className="text-[12px] font-medium text-fg-muted">What we understood</h3>
            <UnderstoodLines lines={lines} />
          </section>
        )}
      </div>
    </DialogShell>
  );
}

const LINE_HEIGHT = 32;

/** The lines read so far; a long paste draws only the lines in view. */
function UnderstoodLines({ lines }: { lines: readonly PastedLine[] }) {
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({ count: lines.length, getScrollElement: () => scroller.current, estimateSize: () => LINE_HEIGHT, overscan: 6, initialRect: { width: 400, height: 220 } });
  return (
    <div ref={scroller} className="overflow-y-auto rounded-md border border-line" style={{ maxHeight: 220 }}>
      <ul className="relative" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((item) => {
          const l = lines[item.index]!;
          return (
            <li key={l.key} data-line={l.state} className="absolute inset-x-0 flex items-center justify-between gap-3 border-b border-line px-2.5" style={{ top: item.start, height: LINE_HEIGHT }}>
              <span className="truncate font-mono text-[12px]">{l.input}</span>
              <StatusTag tone={TONES[l.state]}>{pastedLineText(l)}</StatusTag>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
