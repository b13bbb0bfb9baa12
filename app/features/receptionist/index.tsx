// A number's AI receptionist: its settings page, the dialog a call-flow step
// opens, and the data both read. Each screen loads when first opened.
import { lazy, Suspense } from "react";

export { useReceptionistData, type ReceptionistData } from "../../lib/sounds";

const ReceptionistPageScreen = lazy(() => import("./components/ReceptionistPage").then((m) => ({ default: m.ReceptionistPage })));
const SetUpReceptionistScreen = lazy(() => import("./components/ReceptionistDialog").then((m) => ({ default: m.SetUpReceptionistButton })));

export function ReceptionistPage({ numberId }: { numberId: string }) {
  return (
    <Suspense fallback={<p className="p-6 text-[13px] text-fg-muted">Loading…</p>}>
      <ReceptionistPageScreen numberId={numberId} />
    </Suspense>
  );
}

export function SetUpReceptionist({ numberId }: { numberId: string }) {
  return (
    <Suspense fallback={null}>
      <SetUpReceptionistScreen numberId={numberId} />
    </Suspense>
  );
}
