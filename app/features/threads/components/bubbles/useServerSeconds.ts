import { useEffect, useState } from "react";
import { serverNow } from "../../../../lib/realtime/serverClock";

/** The service's clock (the page's own while unsampled), ticking once a second while `active`. */
export function useServerNow(active: boolean): number {
  const [now, setNow] = useState(() => serverNow() ?? Date.now());
  useEffect(() => {
    if (!active) return;
    setNow(serverNow() ?? Date.now());
    const timer = setInterval(() => setNow(serverNow() ?? Date.now()), 1000);
    return () => clearInterval(timer);
  }, [active]);
  return now;
}
