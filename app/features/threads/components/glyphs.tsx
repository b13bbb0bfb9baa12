// Small drawings of the thread: call kinds and delivery ticks.
import type { CallGlyph } from "../model/callLine";
import type { Delivery } from "../model/whatsapp";

const COLOURS: Partial<Record<CallGlyph, string>> = { voicemail: "#8e8e93", missed: "#ff453a" };

// A handset, with an arrow in its upper right corner telling which way the call went.
const HANDSET = "M4.5 13.7c1.6 2.6 3.8 4.7 6.4 6.1a1.9 1.9 0 0 0 2.3-.3l1.3-1.3a1 1 0 0 0 0-1.4l-2-1.6a1 1 0 0 0-1.3 0l-.9.8a9.5 9.5 0 0 1-3.6-3.6l.8-.9a1 1 0 0 0 0-1.3L6 8.2a1 1 0 0 0-1.4 0L3.3 9.5A1.9 1.9 0 0 0 3 11.8c.4.7.9 1.3 1.5 1.9z";
const ARROWS: Record<Exclude<CallGlyph, "voicemail">, string> = {
  incoming: "M20 4l-5.5 5.5M14.5 5.5v4h4",
  outgoing: "M14.5 9.5L20 4M16 4h4v4",
  missed: "M13.5 4.5l3 3 4-4",
};

export function CallKindGlyph({ kind, size = 18 }: { kind: CallGlyph; size?: number }) {
  const colour = COLOURS[kind];
  return (
    <svg width={size} height={size} viewBox="0 0 24 24" fill="none" stroke={colour ?? "currentColor"} strokeWidth={1.8} strokeLinecap="round" strokeLinejoin="round" aria-hidden data-call-glyph={kind}>
      {kind === "voicemail" ? (
        <>
          <circle cx="6.5" cy="12" r="3.5" />
          <circle cx="17.5" cy="12" r="3.5" />
          <path d="M6.5 15.5h11" />
        </>
      ) : (
        <>
          <path d={HANDSET} />
          <path d={ARROWS[kind]} />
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
