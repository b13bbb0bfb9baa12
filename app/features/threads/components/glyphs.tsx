// Small drawings of the thread: call kinds and delivery ticks.
import type { CallGlyph } from "../model/callLine";
import type { Delivery } from "../model/whatsapp";

const PATHS: Record<CallGlyph, string> = {
  incoming: "M15 5 9 11M9 6.5V11h4.5",
  outgoing: "M9 11l6-6M10.5 5H15v4.5",
  missed: "M5 7l4 4 6-6",
  voicemail: "M7.5 14.5a3 3 0 1 1 0-.01M16.5 14.5a3 3 0 1 1 0-.01M7.5 17.5h9",
};

const COLOURS: Partial<Record<CallGlyph, string>> = { voicemail: "#8e8e93", missed: "#ff453a" };

export function CallKindGlyph({ kind, size = 18 }: { kind: CallGlyph; size?: number }) {
  const colour = COLOURS[kind];
  return (
    <svg width={size} height={size} viewBox="0 0 24 24" fill="none" stroke={colour ?? "currentColor"} strokeWidth={1.8} strokeLinecap="round" strokeLinejoin="round" aria-hidden data-call-glyph={kind}>
      {kind === "voicemail" ? (
        <>
          <circle cx="7" cy="12" r="3.2" />
          <circle cx="17" cy="12" r="3.2" />
          <path d="M7 15.2h10" />
        </>
      ) : (
        <>
          <path d="M5.5 15.8c1.9 2 4.5 3.4 6.9 3.7a2 2 0 0 0 2.2-1.5l.4-1.6a1 1 0 0 0-.6-1.2l-2-.8a1 1 0 0 0-1.1.3l-.8 1a8 8 0 0 1-3.2-3.2l1-.8a1 1 0 0 0 .3-1.1l-.8-2a1 1 0 0 0-1.2-.6l-1.6.4A2 2 0 0 0 3.5 10c.3 2.1 1 4 2 5.8z" />
          <path d={PATHS[kind]} transform="translate(4 -1)" />
        </>
      )}
    </svg>
  );
}

/** One tick for sent, two for delivered, two in the read colour for read. */
export function Ticks({ state }: { state: Delivery }) {
  if (state !== "sent" && state !== "delivered" && state !== "read") return null;
  const colour = state === "read" ? "#53bdeb" : "currentColor";
  return (
    <svg width={state === "sent" ? 12 : 16} height={11} viewBox={state === "sent" ? "0 0 12 11" : "0 0 16 11"} fill="none" stroke={colour} strokeWidth={1.5} strokeLinecap="round" strokeLinejoin="round" aria-label={state === "sent" ? "Sent" : state === "delivered" ? "Delivered" : "Read"} role="img" data-ticks={state}>
      <path d="M1 6l3 3 7-7.5" />
      {state !== "sent" ? <path d="M8 8.6l.9.9 6.5-7.5" /> : null}
    </svg>
  );
}
