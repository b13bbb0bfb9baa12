import { useEffect, useState } from "react";
import { registerDocumentsOpener } from "../../../lib/verification";
import { DocumentsDialog, type RequirementsFormSlot } from "./DocumentsDialog";
import { standingTexts } from "./standing";
import { useVerificationStanding } from "./useVerificationStanding";

interface VerificationBannerProps {
  requirementsForm?: RequirementsFormSlot;
}

/** A strip reminding an unverified account of its call limits, with the way to lift them. */
export function VerificationBanner({ requirementsForm }: VerificationBannerProps) {
  const { unverified, standing, country } = useVerificationStanding();
  const [dialogOpen, setDialogOpen] = useState(false);
  const texts = standingTexts(standing);
  const offersDialog = unverified && texts.action !== null;

  // While the banner offers the dialog, a blocked call's screen may open it too.
  useEffect(() => {
    if (!offersDialog) return;
    return registerDocumentsOpener(() => setDialogOpen(true));
  }, [offersDialog]);

  if (!unverified) return null;
  return (
    <>
      <div role="status" data-banner="verification" className="flex items-center gap-3 bg-amber-100 px-4 py-2 text-sm text-amber-950 dark:bg-amber-900/40 dark:text-amber-100">
        <p className="min-w-0 flex-1">
          <strong>Your account isn't verified yet.</strong>
          {texts.detail ? ` ${texts.detail}` : null}
        </p>
        {texts.action ? (
          <button type="button" className="shrink-0 rounded px-2 py-0.5 font-medium underline-offset-2 hover:underline" onClick={() => setDialogOpen(true)}>
            {texts.action}
          </button>
        ) : null}
      </div>
      <DocumentsDialog open={dialogOpen} onOpenChange={setDialogOpen} country={country} requirementsForm={requirementsForm} />
    </>
  );
}
