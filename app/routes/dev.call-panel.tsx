import { useCallback, useState } from "react";
import { redirect, useSearchParams } from "react-router";
import { tokenStore } from "../lib/api";
import { CallPanel } from "../features/calls/panel";

export async function clientLoader() {
  if (!tokenStore.hasStoredToken()) throw redirect("/login");
  return null;
}

export function meta() {
  return [{ title: "Call panel · Quillmere" }];
}

/** One stored call in a panel framed as the side panel shows it: /dev/call-panel?call=<server id>. */
export default function DevCallPanel() {
  const [params] = useSearchParams();
  const serverId = params.get("call") ?? "";
  const [closed, setClosed] = useState(false);
  const close = useCallback(() => setClosed(true), []);
  return (
    <main className="flex h-dvh justify-end bg-canvas text-fg">
      <aside aria-label="Side panel" className="flex h-full w-[520px] flex-col border-l border-line bg-surface">
        <div className="flex h-14 shrink-0 items-center border-b border-line px-4">
          <h2 className="text-[15px] font-semibold">Call</h2>
        </div>
        <div className="flex min-h-0 flex-1 flex-col">
          {!serverId ? (
            <p className="p-4 text-[13px] text-fg-muted">Add ?call= and a call's server id to the address.</p>
          ) : closed ? (
            <p className="p-4 text-[13px] text-fg-muted">The call was removed.</p>
          ) : (
            <CallPanel key={serverId} serverId={serverId} onClose={close} />
          )}
        </div>
      </aside>
    </main>
  );
}
