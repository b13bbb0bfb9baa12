import type { ReactNode } from "react";
import { useTextingGate } from "../../../lib/texting";
import { FOOTER_TEXTS, phoneFooterKey } from "../model/footer";

/** Stands where the composer goes while none is given. */
export function ComposerPlaceholder() {
  return (
    <div data-composer-placeholder="" className="border-t border-line bg-surface px-3 py-2.5">
      <textarea disabled rows={1} aria-label="Message" placeholder="Write a message…" className="w-full resize-none rounded-lg border border-line bg-sunken px-3 py-2 text-[14px] text-fg-subtle outline-none" />
    </div>
  );
}

export function FooterNotice({ text }: { text: string }) {
  return (
    <div data-thread-notice="" className="border-t border-line bg-surface px-4 py-3 text-center text-[13px] leading-[18px] text-fg-muted">
      {text}
    </div>
  );
}

/** A phone thread's footer: the composer, unless the number cannot text and nothing can be done about it here. */
export function PhoneFooter({ phoneNumberId, smsStatus, composer }: { phoneNumberId: string | null; smsStatus: string | null; composer: ReactNode }) {
  const { gate } = useTextingGate(phoneNumberId);
  const key = phoneFooterKey(smsStatus, gate);
  if (key !== "composer") return <FooterNotice text={FOOTER_TEXTS[key]} />;
  return <>{composer ?? <ComposerPlaceholder />}</>;
}
