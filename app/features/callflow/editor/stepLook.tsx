// How a step kind looks: its glyph in a square of its tone's colour.
import { own } from "../../../lib/lookup";
import type { GlyphName } from "../../../ui/icons/glyphs";
import { Icon } from "../../../ui/icons/Icon";
import { cn } from "../../../ui/foundations/cn";
import { START_KIND, stepKind, type StepKindType, type Tone } from "../model";

const GLYPHS: Record<StepKindType | "start", GlyphName> = {
  start: "arrowDownLeft",
  play: "music",
  ring: "phone",
  last_agent: "person",
  call_queue: "headset",
  forward: "arrowUpRight",
  voicemail: "inbox",
  end_call: "close",
  phone_menu: "listNumbered",
  dial_by_extension: "tag",
  business_hours: "clock",
  go_to_step: "link",
  ai_receptionist: "sparkle",
  send_sms: "chatBubble",
};

const TONES: Record<Tone, string> = {
  blue: "bg-sky-100 text-sky-700 dark:bg-sky-500/20 dark:text-sky-300",
  purple: "bg-violet-100 text-violet-700 dark:bg-violet-500/20 dark:text-violet-300",
  green: "bg-emerald-100 text-emerald-700 dark:bg-emerald-500/20 dark:text-emerald-300",
  orange: "bg-amber-100 text-amber-700 dark:bg-amber-500/20 dark:text-amber-300",
  teal: "bg-teal-100 text-teal-700 dark:bg-teal-500/20 dark:text-teal-300",
  red: "bg-rose-100 text-rose-700 dark:bg-rose-500/20 dark:text-rose-300",
};

export function toneOf(kind: string): Tone {
  if (kind === START_KIND.type) return START_KIND.tone;
  return stepKind(kind)?.tone ?? "blue";
}

export const glyphOf = (kind: string): GlyphName => own(GLYPHS, kind) ?? "warning";

/** The kind's icon square; `muted` draws it grey, for a step named inside another one. */
export function StepIcon({ kind, size = 28, muted }: { kind: string; size?: number; muted?: boolean }) {
  return (
    <span
      aria-hidden
      className={cn("flex shrink-0 items-center justify-center rounded-md", muted ? "bg-sunken text-fg-muted" : TONES[toneOf(kind)])}
      style={{ width: size, height: size }}
    >
      <Icon name={glyphOf(kind)} size={Math.round(size * 0.55)} />
    </span>
  );
}
