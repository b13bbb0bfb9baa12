import { useState } from "react";
import { connectionMonitor, type ConnectionMonitor } from "../connectionMonitor";
import { lostAtLabel, STATUS_PAGE_URL } from "../statusPage";
import { useConnectionView, useCountdown } from "../useConnectionView";

type RowKind = "reconnecting" | "offline" | "unreachable" | "stopped";

const CARD_BODY_READABLE = "New messages won't appear and calls won't ring in this tab. Anything already here is still readable.";

const ROW: Record<RowKind, { label: string; cardTitle: string; cardBody: string }> = {
  reconnecting: { label: "Reconnecting…", cardTitle: "Reconnecting", cardBody: CARD_BODY_READABLE },
  offline: {
    label: "Offline",
    cardTitle: "You're offline",
    cardBody: "New messages won't appear and calls won't ring in this tab. We'll reconnect when your internet is back.",
  },
  unreachable: { label: "Not connected", cardTitle: "Not connected", cardBody: CARD_BODY_READABLE },
  stopped: {
    label: "Not updating",
    cardTitle: "Not updating",
    cardBody: "Something went wrong while syncing, and this tab won't fix itself. Reload to get back in sync.",
  },
};

const isRowKind = (kind: string): kind is RowKind => kind in ROW;

/** The sidebar's status row; a click opens the detail card above it. */
export function ConnectionStatusRow({ monitor = connectionMonitor }: { monitor?: ConnectionMonitor }) {
  const view = useConnectionView(monitor);
  const [open, setOpen] = useState(false);
  const notice = view.notice;
  const retryAt = notice?.kind === "unreachable" ? notice.retryAt : null;
  const seconds = useCountdown(retryAt);
  if (!view.row || !notice || !isRowKind(notice.kind)) return null;
  const kind = notice.kind;
  const text = ROW[kind];
  const hint =
    kind === "offline" ? "Calls won't ring" : kind === "unreachable" ? (seconds > 0 ? `Retry in ${seconds}s` : "Retrying…") : kind === "stopped" ? "Reload" : null;
  const nextTry =
    kind === "unreachable" ? (seconds > 0 ? `in ${seconds}s` : "Now") : kind === "offline" ? "When you're back online" : "Trying now";

  return (
    <div className="relative">
      {open ? (
        <div role="dialog" aria-label={text.cardTitle} className="absolute bottom-full left-0 mb-2 w-72 rounded-lg border bg-white p-3 text-sm shadow-lg">
          <h3 className="font-semibold">{text.cardTitle}</h3>
          <p className="mt-1 text-gray-600">{text.cardBody}</p>
          <dl className="mt-2 grid grid-cols-2 gap-1">
            <dt className="text-gray-500">Lost connection</dt>
            <dd>{lostAtLabel(view.lostAt, Date.now())}</dd>
            <dt className="text-gray-500">Your internet</dt>
            <dd>{kind === "offline" ? "Offline" : "Connected"}</dd>
            {kind !== "stopped" ? (
              <>
                <dt className="text-gray-500">Next try</dt>
                <dd>{nextTry}</dd>
              </>
            ) : null}
          </dl>
          <div className="mt-3 flex items-center justify-between">
            <a href={STATUS_PAGE_URL} target="_blank" rel="noopener noreferrer" className="text-blue-700 hover:underline">
              Quillmere status
            </a>
            {kind === "stopped" ? (
              <button type="button" className="rounded bg-gray-900 px-2 py-1 text-white" onClick={() => monitor.reload()}>
                Reload
              </button>
            ) : kind === "reconnecting" ? (
              <button type="button" className="rounded bg-gray-200 px-2 py-1" disabled>
                Reconnecting…
              </button>
            ) : (
              <button type="button" className="rounded bg-gray-900 px-2 py-1 text-white" onClick={() => monitor.reconnect()}>
                Reconnect now
              </button>
            )}
          </div>
        </div>
      ) : null}
      <button type="button" className="flex w-full items-center gap-2 px-3 py-2 text-left text-sm" onClick={() => setOpen((v) => !v)}>
        <span aria-hidden="true">●</span>
        <span className="font-medium">{text.label}</span>
        {hint ? <span className="text-gray-500">{hint}</span> : null}
      </button>
    </div>
  );
}
