// The Analytics page with the contact names and the dialer it reads.
import { AnalyticsPage } from "../../features/analytics";
import { useContactNames } from "../../features/contacts";
import { useDialerContext } from "../../features/dialer";

export function AnalyticsPane() {
  const contactNames = useContactNames();
  const { startCall } = useDialerContext();
  return <AnalyticsPage contactNames={contactNames} startCall={startCall} />;
}
