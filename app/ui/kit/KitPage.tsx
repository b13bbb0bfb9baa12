import { useEffect, useState, type ReactNode } from "react";
import { SegmentedControl } from "../foundations/SegmentedControl";
import { Toast } from "../foundations/Toast";
import { TooltipProvider } from "../foundations/Tooltip";
import { Avatars, FieldsAndRows, Feedback, MenusAndTooltips, TimeLabels, TypeAndButtons } from "./foundationsDemo";
import { Icons, Phones, Pickers } from "./inputsDemo";

type Mode = "light" | "dark";

const initialMode = (): Mode =>
  typeof window !== "undefined" && new URLSearchParams(window.location.search).get("mode") === "dark" ? "dark" : "light";

/** Every kit component in its states, for development and screenshots; `children` adds sections of other areas. */
export function KitPage({ children }: { children?: ReactNode }) {
  const [mode, setMode] = useState<Mode>(initialMode);
  useEffect(() => {
    const root = document.documentElement;
    if (mode === "dark") root.dataset.mode = "dark";
    else delete root.dataset.mode;
  }, [mode]);
  return (
    <TooltipProvider>
      <main className="mx-auto flex max-w-5xl flex-col gap-5 px-4 py-6 sm:px-6" id="kit">
        <header className="flex items-center justify-between gap-4">
          <h1 className="text-[20px] leading-[28px] font-semibold">Quillmere UI kit</h1>
          <SegmentedControl ariaLabel="Mode" value={mode} onChange={setMode} options={[{ value: "light", label: "Light" }, { value: "dark", label: "Dark" }]} />
        </header>
        <TypeAndButtons />
        <FieldsAndRows />
        <Avatars />
        <Feedback />
        <MenusAndTooltips />
        <TimeLabels />
        <Icons />
        <Phones />
        <Pickers />
        {children}
      </main>
      <Toast />
    </TooltipProvider>
  );
}
