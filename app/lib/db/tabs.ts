import { DATABASE_NAME } from "./names";

/**
 * Each tab keeps the whole database in memory and saves it to the shared
 * IndexedDB copy. When a tab finds that another tab saved in between, the
 * storage library writes this tab's full copy over it (consistent, but the
 * other tab's recent changes are gone from storage, and that tab's memory no
 * longer matches what is stored). The tab that overwrote tells the others;
 * they reload from storage, which also stops the two copies from overwriting
 * each other again. A visible tab waits until it is hidden so a reload never
 * interrupts the user; history sync fetches again whatever its copy misses.
 */
export interface TabCoordinatorOptions {
  reload?: () => void;
  channel?: Pick<BroadcastChannel, "postMessage" | "addEventListener"> | null;
  isHidden?: () => boolean;
  onHidden?: (listener: () => void) => void;
  warn?: (message: string) => void;
}

const OVERWRITTEN = "overwritten";

export interface TabCoordinator {
  /** The adapter overwrote the stored copy that another tab had written. */
  onDidOverwrite(): void;
  /** The stored database was deleted or upgraded from another tab; this copy is unusable. */
  onVersionChange(): void;
}

export function createTabCoordinator(options: TabCoordinatorOptions = {}): TabCoordinator {
  const reload = options.reload ?? (() => window.location.reload());
  const channel =
    options.channel !== undefined
      ? options.channel
      : typeof BroadcastChannel === "undefined"
        ? null
        : new BroadcastChannel(DATABASE_NAME);
  const isHidden = options.isHidden ?? (() => typeof document !== "undefined" && document.visibilityState === "hidden");
  const onHidden =
    options.onHidden ??
    ((listener: () => void) =>
      document.addEventListener("visibilitychange", () => {
        if (isHidden()) listener();
      }));
  const warn = options.warn ?? ((message: string) => console.warn(message));
  let reloadPending = false;

  channel?.addEventListener("message", (event: MessageEvent) => {
    if ((event.data as { type?: unknown } | null)?.type !== OVERWRITTEN || reloadPending) return;
    warn("local database was overwritten by another tab; reloading from storage");
    reloadPending = true;
    if (isHidden()) reload();
    else onHidden(reload);
  });

  return {
    onDidOverwrite() {
      warn("local database overwrote another tab's stored copy");
      channel?.postMessage({ type: OVERWRITTEN });
    },
    onVersionChange() {
      warn("local database was deleted in another tab; reloading");
      reload();
    },
  };
}
