import type { ReactNode } from "react";

/** A panel's body inside the home frame's side panel, which draws the title and the close button. */
export function PanelFrame({ title, children }: { title: string; children: ReactNode }) {
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-5 p-3 text-fg" role="region" aria-label={title}>
      {children}
    </div>
  );
}
