// "Get the app": on a phone, its store page; elsewhere both pages as a link and a QR code.
import { APP_PAGES, type PhonePlatform } from "../../../../lib/apps";
import { LINK_TARGET } from "../../../../lib/links";
import { ActionButton } from "../../../../ui/foundations/buttons";
import { QrCode } from "../../../../ui/foundations/QrCode";
import { copyNumber } from "../../copyNumber";

const PHONE_LINK: Record<PhonePlatform, { label: string; detail: string }> = {
  iphone: { label: "Install on iPhone", detail: "Opens TestFlight, then installs Quillmere." },
  android: { label: "Get the Android app", detail: "Sign in with Google to join the testers, then install." },
};

export function AppRows({ phone, display, e164 }: { phone: PhonePlatform | null; display: string; e164: string }) {
  if (phone) {
    const link = PHONE_LINK[phone];
    return (
      <div className="flex flex-col gap-3">
        <div className="flex items-center gap-3 rounded-xl border border-line bg-surface p-4">
          <div className="min-w-0 flex-1">
            <div className="text-[12px] text-fg-muted">Your number</div>
            <div className="text-[15px] font-semibold">{display}</div>
          </div>
          <ActionButton variant="secondary" onClick={() => copyNumber(e164)}>
            Copy number
          </ActionButton>
        </div>
        <a href={APP_PAGES[phone]} {...LINK_TARGET} className="block rounded-xl bg-accent px-4 py-3 text-center text-accent-fg">
          <span className="block text-[14px] font-semibold">{link.label}</span>
          <span className="block text-[12px] opacity-90">{link.detail}</span>
        </a>
        <p className="text-[12.5px] text-fg-muted">Sign in with the same email. Your number rings there too.</p>
      </div>
    );
  }
  return (
    <div className="grid gap-4 sm:grid-cols-2">
      {(["iphone", "android"] as const).map((p) => (
        <div key={p} data-app-page={p} className="flex flex-col items-center gap-2 rounded-xl border border-line bg-surface p-4 text-center">
          <QrCode text={APP_PAGES[p]} label={p === "iphone" ? "QR code for the iPhone app" : "QR code for the Android app"} />
          <a href={APP_PAGES[p]} {...LINK_TARGET} className="text-[13.5px] font-medium text-accent hover:underline">
            {p === "iphone" ? "iPhone app" : "Android app"}
          </a>
          <span className="text-[12px] text-fg-muted">Scan with your phone's camera</span>
        </div>
      ))}
    </div>
  );
}
