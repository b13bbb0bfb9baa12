// Read receipts of an open WhatsApp thread: one report per newest incoming
// message, sent only while someone is looking at the page; a report that
// failed may go again for the same message.
import { useEffect, useRef } from "react";
import { usePageAttention } from "../../../lib/attention";

export function useReadReceipts(newestIncomingId: string | null, report: (() => Promise<boolean>) | null): void {
  const attentive = usePageAttention();
  const reported = useRef<string | null>(null);
  const inFlight = useRef<string | null>(null);
  const reportRef = useRef(report);
  reportRef.current = report;

  useEffect(() => {
    const send = reportRef.current;
    if (!send || !newestIncomingId || !attentive) return;
    if (reported.current === newestIncomingId || inFlight.current === newestIncomingId) return;
    const id = newestIncomingId;
    inFlight.current = id;
    void send().then((ok) => {
      if (inFlight.current === id) inFlight.current = null;
      if (ok) reported.current = id;
    });
  }, [newestIncomingId, attentive, report !== null]);
}
