import type { ReactNode } from "react";
import { CloseButton } from "../../../ui/foundations/buttons";
import { closePanel } from "../frame";

/** The side panel's title bar and scrolling body. */
export function PanelFrame({ title, closeLabel, children }: { title: string; closeLabel: string; children: ReactNode }) {
  return (
    <div className="flex h-full min-h-0 flex-col bg-raised text-fg" role="region" aria-label={title}>
      <div className="flex h-12 shrink-0 items-center justify-between border-b border-line pr-2.5 pl-4">
        <h2 className="text-[14px] font-semibold">{title}</h2>
        <CloseButton size={28} label={closeLabel} onClick={closePanel} />
      </div>
      <div className="flex min-h-0 flex-1 flex-col gap-5 overflow-y-auto p-3">{children}</div>
    </div>
  );
}
