// The home view of the queue opened from the sidebar.
import { useStore } from "zustand";
import { homeNavStore } from "../../../lib/home/homeNavStore";
import { SettingsDrillPage } from "../../../ui/settings";
import { QueueMonitor } from "./QueueMonitor";

export function QueuePane() {
  const id = useStore(homeNavStore, (s) => s.selectedQueueId);
  if (!id) return null;
  return (
    <div className="h-full overflow-y-auto p-6">
      <QueueMonitor key={id} queueId={id} />
    </div>
  );
}

/** The settings dialog's live page of a queue. */
export function QueueLivePage({ queueId }: { queueId: string }) {
  return (
    <SettingsDrillPage>
      <QueueMonitor queueId={queueId} />
    </SettingsDrillPage>
  );
}
