import { useFlag } from "../lib/flags";
import { database, useObservableCount } from "../lib/db";
import type { HomeSlots } from "../features/home";
import { NOT_BUILT_TEXT } from "../ui/foundations/NotBuilt";

function NotBuiltRows({ name }: { name: string }) {
  return (
    <p data-not-built="" className="px-2 py-1 text-[12px] leading-[16px] text-fg-subtle">
      {name}: {NOT_BUILT_TEXT}
    </p>
  );
}

const countQueues = () => database.get("call_queues").query().observeCount(false);

/** The sidebar sections other areas fill: assignment views and call queues. */
export function useHomeSections(): HomeSlots["sections"] {
  const queuesOn = useFlag("enable_call_queues");
  const queues = useObservableCount(queuesOn ? "sidebar-call-queues" : null, countQueues).count;
  return {
    views: <NotBuiltRows name="Views" />,
    // Hidden without queues.
    callQueues: queuesOn && queues > 0 ? <NotBuiltRows name="Call queues" /> : null,
  };
}
