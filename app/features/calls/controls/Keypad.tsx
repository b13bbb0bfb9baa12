// The twelve-key pad. A long press on "0" types "+" where the pad dials a
// number (not during a call, where "0" is a tone).
import { useRef } from "react";
import { cn } from "../../../ui/foundations/cn";

const KEYS: Array<[string, string]> = [
  ["1", ""],
  ["2", "ABC"],
  ["3", "DEF"],
  ["4", "GHI"],
  ["5", "JKL"],
  ["6", "MNO"],
  ["7", "PQRS"],
  ["8", "TUV"],
  ["9", "WXYZ"],
  ["*", ""],
  ["0", "+"],
  ["#", ""],
];

export const LONG_PRESS_MS = 400;

export function Keypad({
  onKey,
  plusOnHold = false,
  size = "md",
  disabled = false,
}: {
  onKey: (key: string) => void;
  plusOnHold?: boolean;
  size?: "md" | "sm";
  disabled?: boolean;
}) {
  const hold = useRef<{ timer: ReturnType<typeof setTimeout> | null; fired: boolean }>({ timer: null, fired: false });
  const press = (key: string) => {
    if (!(plusOnHold && key === "0")) return;
    hold.current.fired = false;
    hold.current.timer = setTimeout(() => {
      hold.current.timer = null;
      hold.current.fired = true;
      onKey("+");
    }, LONG_PRESS_MS);
  };
  const release = () => {
    if (hold.current.timer) clearTimeout(hold.current.timer);
    hold.current.timer = null;
  };
  return (
    <div role="group" aria-label="Keypad" className="grid grid-cols-3 gap-2">
      {KEYS.map(([key, letters]) => (
        <button
          key={key}
          type="button"
          disabled={disabled}
          onPointerDown={() => press(key)}
          onPointerUp={release}
          onPointerLeave={release}
          onClick={() => {
            if (hold.current.fired && key === "0") {
              hold.current.fired = false;
              return;
            }
            onKey(key);
          }}
          className={cn(
            "flex flex-col items-center justify-center rounded-full bg-sunken text-fg transition select-none hover:bg-hover active:bg-selected disabled:pointer-events-none disabled:opacity-45",
            size === "sm" ? "h-10 w-10 justify-self-center text-[16px]" : "h-12 w-12 justify-self-center text-[18px]",
          )}
        >
          <span className="leading-none font-medium">{key}</span>
          {/* The letters are a printed aid: the key is named by its digit alone. */}
          {letters && size === "md" && <span aria-hidden className="mt-0.5 text-[8px] leading-none tracking-widest text-fg-subtle">{letters}</span>}
        </button>
      ))}
    </div>
  );
}
