// The keypad of a call: each key sends its tone to the other side, while
// the user controls the call (not while it connects, not in teammate calls).
import { PlainButton } from "../../../ui/foundations/buttons";

const KEYS: [string, string][] = [
  ["1", ""], ["2", "ABC"], ["3", "DEF"], ["4", "GHI"], ["5", "JKL"], ["6", "MNO"],
  ["7", "PQRS"], ["8", "TUV"], ["9", "WXYZ"], ["*", ""], ["0", "+"], ["#", ""],
];

export function CallKeypad({ onKey, enabled }: { onKey(digit: string): void; enabled: boolean }) {
  return (
    <div role="group" aria-label="Keypad" className="grid grid-cols-3 justify-items-center gap-x-5 gap-y-3">
      {KEYS.map(([digit, letters]) => (
        <PlainButton
          key={digit}
          disabled={!enabled}
          onClick={() => {
            if (enabled) onKey(digit);
          }}
          className="flex size-[60px] flex-col items-center justify-center rounded-full bg-sunken text-fg transition hover:bg-hover disabled:pointer-events-none disabled:opacity-45"
        >
          <span className="text-[22px] leading-[24px]">{digit}</span>
          {/* The letters are a printed aid: the key is named by its digit alone. */}
          <span aria-hidden className="h-[12px] text-[9px] leading-[12px] tracking-wider text-fg-subtle">{letters}</span>
        </PlainButton>
      ))}
    </div>
  );
}
