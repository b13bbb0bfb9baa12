// The on-screen keypad: twelve keys sized to the frame, and the action row
// (Call and Delete while dialling, Hang up during a call).
import { useLayoutEffect, useRef, useState } from "react";
import { cn } from "../../../ui/foundations/cn";
import { Icon } from "../../../ui/icons/Icon";
import { KEYPAD_KEYS, keypadSize, UNMEASURED_KEYPAD, type KeypadKey, type KeypadSize } from "../keypad";
import { useHoldForPlus, useRepeatPress } from "../hooks/usePressTimers";

export interface KeypadProps {
  phase: "dial" | "call";
  /** Pointer down on a key: its tone. */
  onTone(key: string): void;
  /** A key typed (a click, or "+" from holding "0"). */
  onKey(key: string): void;
  onDelete?(): void;
  hasNumber?: boolean;
  onCall?(): void;
  onHangUp?(): void;
}

function useFrameSize() {
  const ref = useRef<HTMLDivElement | null>(null);
  const [size, setSize] = useState<KeypadSize | null>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const measure = () => {
      const { width, height } = el.getBoundingClientRect();
      if (width > 0 && height > 0) setSize(keypadSize(width, height));
    };
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, []);
  return { ref, size };
}

function Key({ keyDef, size, phase, onTone, onKey }: { keyDef: KeypadKey; size: KeypadSize; phase: "dial" | "call"; onTone(k: string): void; onKey(k: string): void }) {
  const hold = useHoldForPlus(phase === "dial" && keyDef.digit === "0", onKey);
  return (
    <button
      type="button"
      data-key={keyDef.digit}
      className="flex flex-col items-center justify-center rounded-full bg-sunken text-fg transition select-none hover:bg-hover active:brightness-95"
      style={{ width: size.button, height: size.button }}
      onPointerDown={() => {
        onTone(keyDef.digit);
        hold.onPointerDown();
      }}
      onPointerUp={hold.onPointerUp}
      onPointerLeave={hold.onPointerLeave}
      onPointerCancel={hold.onPointerCancel}
      onClick={() => {
        if (hold.swallowClick()) return;
        onKey(keyDef.digit);
      }}
    >
      <span className="leading-none font-medium" style={{ fontSize: size.digitFont }}>
        {keyDef.digit}
      </span>
      {/* The letters are a printed aid: the key is named by its digit alone. */}
      {keyDef.letters && (
        <span aria-hidden className="mt-0.5 leading-none tracking-widest text-fg-subtle" style={{ fontSize: size.lettersFont }}>
          {keyDef.letters}
        </span>
      )}
    </button>
  );
}

export function Keypad({ phase, onTone, onKey, onDelete, hasNumber = false, onCall, onHangUp }: KeypadProps) {
  const { ref, size: measured } = useFrameSize();
  const size = measured ?? UNMEASURED_KEYPAD;
  const repeat = useRepeatPress(
    () => onDelete?.(),
    () => hasNumberRef.current,
  );
  const hasNumberRef = useRef(hasNumber);
  hasNumberRef.current = hasNumber;
  return (
    <div ref={ref} className="flex min-h-0 flex-1 items-start justify-center pb-6" data-keypad="">
      <div
        className={cn("grid transition-opacity", measured ? "opacity-100" : "invisible opacity-0")}
        style={{ gridTemplateColumns: `repeat(3, ${size.button}px)`, columnGap: size.gap, rowGap: size.gap }}
        data-measured={measured ? "" : undefined}
      >
        {KEYPAD_KEYS.map((k) => (
          <Key key={k.digit} keyDef={k} size={size} phase={phase} onTone={onTone} onKey={onKey} />
        ))}
        {phase === "dial" ? (
          <>
            <span aria-hidden />
            <button
              type="button"
              aria-label="Call"
              className="flex items-center justify-center rounded-full bg-success text-white transition hover:brightness-110"
              style={{ width: size.button, height: size.button }}
              onClick={onCall}
            >
              <Icon name="phone" size={Math.round(size.button * 0.4)} />
            </button>
            <button
              type="button"
              aria-label="Delete"
              className={cn("flex items-center justify-center rounded-full text-fg-muted transition select-none hover:bg-hover", !hasNumber && "invisible")}
              style={{ width: size.button, height: size.button }}
              onPointerDown={repeat.onPointerDown}
              onPointerUp={repeat.onPointerUp}
              onPointerLeave={repeat.onPointerLeave}
              onPointerCancel={repeat.onPointerCancel}
              onKeyDown={(e) => {
                if (e.key === "Enter" || e.key === " ") {
                  e.preventDefault();
                  onDelete?.();
                }
              }}
            >
              <Icon name="chevronLeft" size={Math.round(size.button * 0.4)} />
            </button>
          </>
        ) : (
          <>
            <span aria-hidden />
            <button
              type="button"
              aria-label="Hang up"
              className="flex items-center justify-center rounded-full bg-danger text-white transition hover:brightness-110"
              style={{ width: size.button, height: size.button }}
              onClick={onHangUp}
            >
              <Icon name="phone" size={Math.round(size.button * 0.4)} className="rotate-[135deg]" />
            </button>
            <span aria-hidden />
          </>
        )}
      </div>
    </div>
  );
}
