import { useContext, type ReactNode } from "react";
import { SettingsPlaceContext } from "../../lib/settings";
import { ActionButton } from "../foundations/buttons";
import { useIsNarrow } from "../foundations/useIsNarrow";
import { Breadcrumb } from "./Breadcrumb";
import { usePlaceCrumbs } from "./usePlaceCrumbs";

interface SettingsDrillPageProps {
  heading?: ReactNode;
  children: ReactNode;
  /** The page saves: the primary button calls this. */
  onSave?: () => void;
  saveLabel?: string;
  saving?: boolean;
  canSave?: boolean;
  /** Back outside the dialog (the kit page). */
  onBack?: () => void;
  /** Back waits too (a save that goes back when it ends). */
  backDisabled?: boolean;
  /** Floats over the page's corner (a live preview). */
  overlay?: ReactNode;
}

/** A drilled-in page: breadcrumb on top, the scrolling body, and a footer with Back (and Save). */
export function SettingsDrillPage({ heading, children, onSave, saveLabel = "Save", saving = false, canSave = true, onBack, backDisabled = false, overlay }: SettingsDrillPageProps) {
  const place = useContext(SettingsPlaceContext);
  const crumbs = usePlaceCrumbs([{ label: "Workspace" }, { label: "Page" }]);
  const narrow = useIsNarrow();
  const back = onBack ?? place?.navigate.back;
  const footerHidden = narrow && !onSave;
  return (
    <div className="relative flex h-full min-h-0 flex-col">
      <div className="flex shrink-0 flex-col gap-2 px-6 pt-6 pb-3">
        {!narrow && <Breadcrumb items={crumbs} />}
        {heading && <h2 className="text-[20px] leading-[28px] font-semibold">{heading}</h2>}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto px-6 pb-6">{children}</div>
      {!footerHidden && (
        <footer className="flex shrink-0 items-center justify-end gap-3 border-t border-line px-6 py-3">
          <ActionButton variant="secondary" onClick={back} disabled={backDisabled}>
            Back
          </ActionButton>
          {onSave && (
            <ActionButton onClick={onSave} disabled={saving || !canSave}>
              {saveLabel}
            </ActionButton>
          )}
        </footer>
      )}
      {overlay}
    </div>
  );
}
