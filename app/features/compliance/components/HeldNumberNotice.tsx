import { COMPLIANCE_DOCUMENTS_ADDRESS } from "../../../lib/compliance";
import { Icon } from "../../../ui/icons/Icon";

/** On a held number's page: it is not live until its country's papers are checked. */
export function HeldNumberNotice() {
  return (
    <div role="note" data-held-notice="" className="flex gap-2.5 rounded-lg border border-amber-300 bg-amber-50 px-3 py-2.5 text-[13px] leading-[19px] text-amber-950 dark:border-amber-700 dark:bg-amber-900/30 dark:text-amber-100">
      <Icon name="warning" size={16} className="mt-0.5 shrink-0" />
      <p>
        This number is not live yet. Send what its country asks for to{" "}
        <a className="font-medium underline" href={`mailto:${COMPLIANCE_DOCUMENTS_ADDRESS}`}>
          {COMPLIANCE_DOCUMENTS_ADDRESS}
        </a>{" "}
        — we check it by hand, then turn the number on. We emailed you the list when you bought it.
      </p>
    </div>
  );
}
