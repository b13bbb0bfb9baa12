import type { ConnectionNotice } from "../evaluateConnection";
import { connectionMonitor, type ConnectionMonitor } from "../connectionMonitor";
import { useConnectionView, useCountdown } from "../useConnectionView";

type Kind = ConnectionNotice["kind"];

const TEXT: Record<Kind, { title: string; detail: string | null; tone: string }> = {
  reconnecting: { title: "Reconnecting…", detail: "Checking for anything you missed.", tone: "bg-gray-100 text-gray-800" },
  offline: { title: "You're offline.", detail: "New messages won't appear and calls won't ring in this tab.", tone: "bg-orange-100 text-orange-900" },
  unreachable: { title: "Can't reach Quillmere.", detail: "New messages won't appear and calls won't ring in this tab.", tone: "bg-orange-100 text-orange-900" },
  catchingUp: { title: "Back online.", detail: "Catching up on what you missed…", tone: "bg-green-100 text-green-900" },
  upToDate: { title: "You're up to date.", detail: null, tone: "bg-green-100 text-green-900" },
  stopped: {
    title: "This tab stopped updating.",
    detail: "Something went wrong while syncing. Reload to get back in sync.",
    tone: "bg-red-100 text-red-900",
  },
};

const button = "rounded px-2 py-0.5 text-sm font-medium underline-offset-2 hover:underline";

function Countdown({ retryAt }: { retryAt: number }) {
  const seconds = useCountdown(retryAt);
  return <span className="hidden sm:inline">{seconds > 0 ? `Retrying in ${seconds}s` : "Retrying now…"}</span>;
}

/** The one-line notice at the top of the home screen. */
export function ConnectionBanner({ monitor = connectionMonitor }: { monitor?: ConnectionMonitor }) {
  const view = useConnectionView(monitor);
  if (!view.banner || !view.notice) return null;
  const notice = view.notice;
  const text = TEXT[notice.kind];
  return (
    <div role="status" aria-live="polite" className={`flex items-center gap-3 px-4 py-2 text-sm ${text.tone}`}>
      <span aria-hidden="true">●</span>
      <p className="min-w-0 flex-1 truncate">
        <strong>{text.title}</strong>
        {text.detail ? ` ${text.detail}` : null}
      </p>
      {notice.kind === "reconnecting" ? (
        <button type="button" className={button} disabled>
          <span aria-hidden="true" className="mr-1 inline-block animate-spin">◌</span>
          Connecting…
        </button>
      ) : null}
      {notice.kind === "offline" ? (
        <button type="button" className={button} onClick={() => monitor.reconnect()}>
          Try again
        </button>
      ) : null}
      {notice.kind === "unreachable" ? (
        <>
          <Countdown retryAt={notice.retryAt} />
          <button type="button" className={button} onClick={() => monitor.reconnect()}>
            Reconnect now
          </button>
        </>
      ) : null}
      {notice.kind === "stopped" ? (
        <>
          <button type="button" className={`${button} opacity-80`} onClick={() => monitor.reconnect()}>
            Try again
          </button>
          <button type="button" className={`${button} bg-red-700 text-white`} onClick={() => monitor.reload()}>
            Reload
          </button>
        </>
      ) : null}
      {notice.kind === "offline" || notice.kind === "unreachable" ? (
        <button type="button" className={button} aria-label="Hide until reconnected" title="Hide until reconnected" onClick={() => monitor.dismiss()}>
          ×
        </button>
      ) : null}
    </div>
  );
}
