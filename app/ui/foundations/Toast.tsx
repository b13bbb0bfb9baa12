import { useEffect, useState, useSyncExternalStore } from "react";
import { cn } from "./cn";
import { toastZ } from "./levels";
import { currentToast, dismissToast, subscribeToasts } from "./toastStore";

export const toastDurationMs = 3000;

/** The toast host, mounted once at the root. */
export function Toast() {
  const entry = useSyncExternalStore(subscribeToasts, currentToast, () => null);
  const [shownId, setShownId] = useState<number | null>(null);

  useEffect(() => {
    if (!entry) return;
    const timer = setTimeout(() => dismissToast(entry.id), toastDurationMs);
    const frame = requestAnimationFrame(() => setShownId(entry.id));
    return () => {
      clearTimeout(timer);
      cancelAnimationFrame(frame);
    };
  }, [entry]);

  if (!entry) return null;
  const shown = shownId === entry.id;
  return (
    <div
      className={cn("pointer-events-none fixed top-3 flex justify-center px-4", entry.position ?? "inset-x-0")}
      style={{ zIndex: toastZ }}
    >
      <div
        key={entry.id}
        role={entry.tone === "error" ? "alert" : "status"}
        data-tone={entry.tone}
        className={cn(
          "qm-toast max-w-[480px] rounded-lg px-4 py-2.5 text-[13px] leading-[18px] font-medium shadow-lg transition-[opacity,translate] duration-200",
          entry.tone === "error" ? "bg-red-600 text-white" : "bg-neutral-900 text-white dark:bg-neutral-100 dark:text-neutral-900",
          shown ? "translate-y-0 opacity-100" : "-translate-y-2 opacity-0",
        )}
      >
        {entry.message}
      </div>
    </div>
  );
}
