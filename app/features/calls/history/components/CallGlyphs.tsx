// The drawings of a call's type: voicemail, or the direction arrow.
const PATHS = {
  voicemail: "M7 15.5a3.5 3.5 0 1 0 0-7 3.5 3.5 0 0 0 0 7zM17 15.5a3.5 3.5 0 1 0 0-7 3.5 3.5 0 0 0 0 7zM7 15.5h10",
  incoming: "M17 7 7 17M15 17H7V9",
  outgoing: "M7 17 17 7M9 7h8v8",
  missed: "M4.5 7.5l6 6 3-3 5.5 5.5M13.5 16h5.5v-5.5",
} as const;

export type CallGlyphName = keyof typeof PATHS;

export function CallGlyph({ name, size = 16, className }: { name: CallGlyphName; size?: number; className?: string }) {
  return (
    <svg aria-hidden width={size} height={size} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={1.9} strokeLinecap="round" strokeLinejoin="round" className={className} data-glyph={name}>
      <path d={PATHS[name]} />
    </svg>
  );
}

/** The AI receptionist's face. */
export function AiAvatar({ size = 20 }: { size?: number }) {
  return (
    <span aria-label="AI receptionist" role="img" className="inline-flex shrink-0 items-center justify-center rounded-full bg-gradient-to-br from-violet-500 to-sky-500 text-white" style={{ width: size, height: size }}>
      <svg aria-hidden width={size * 0.6} height={size * 0.6} viewBox="0 0 24 24" fill="currentColor">
        <path d="M12 3.5c.6 4.4 2.1 5.9 6.5 6.5-4.4.6-5.9 2.1-6.5 6.5-.6-4.4-2.1-5.9-6.5-6.5 4.4-.6 5.9-2.1 6.5-6.5z" />
      </svg>
    </span>
  );
}
