import type { ReactNode } from "react";
import { SettingsDrillPage } from "../../../ui/settings";

/** A number setting page: the drill-in frame with its title and description over the body. */
export function SettingPageFrame({ title, description, children }: { title: string; description: ReactNode; children: ReactNode }) {
  return (
    <SettingsDrillPage heading={title}>
      <div className="flex max-w-[720px] flex-col gap-4">
        <p className="text-[13px] leading-[18px] text-fg-muted">{description}</p>
        {children}
      </div>
    </SettingsDrillPage>
  );
}
