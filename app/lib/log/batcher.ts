// Collects telemetry items and posts them in batches; what cannot be sent
// waits in storage (newest 500) and is retried with a growing back-off.
import { defaultBufferStorage, type BufferStorage } from "./bufferStorage";

export const FLUSH_DELAY_MS = 5_000;
export const BATCH_SIZE = 50;
export const REQUEST_TIMEOUT_MS = 10_000;
export const MAX_BACKOFF_MS = 60_000;
export const MAX_STORED_ITEMS = 500;

export interface BatcherTimers {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface IngestTarget {
  endpoint: string;
  token: string;
  dataset: string;
}

export interface OtlpBatcherOptions<T> {
  path: string;
  storageKey: string;
  // The ingest target while telemetry is on, else null (flushes are skipped).
  target: () => IngestTarget | null;
  buildBody: (items: T[]) => unknown;
  fetch?: (url: string, init: RequestInit) => Promise<{ ok: boolean }>;
  timers?: BatcherTimers;
  storage?: BufferStorage;
}

const globalTimers: BatcherTimers = {
  setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export class OtlpBatcher<T> {
  private queue: T[] = [];
  private timer: unknown = null;
  private flushing = false;
  private backoffMs = 0;
  // The stored buffer is read at the first flush of the page and again after
  // a failed batch was written to it.
  private storedPending = true;
  private readonly timers: BatcherTimers;
  private readonly storage: BufferStorage;
  private readonly post: (url: string, init: RequestInit) => Promise<{ ok: boolean }>;

  constructor(private readonly options: OtlpBatcherOptions<T>) {
    this.timers = options.timers ?? globalTimers;
    this.storage = options.storage ?? defaultBufferStorage();
    this.post = options.fetch ?? ((url, init) => globalThis.fetch(url, init));
  }

  get queued(): number {
    return this.queue.length;
  }

  get currentBackoffMs(): number {
    return this.backoffMs;
  }

  push(item: T): void {
    this.queue.push(item);
    if (this.queue.length >= BATCH_SIZE && this.backoffMs === 0 && !this.flushing) {
      void this.flush();
    } else {
      this.schedule(FLUSH_DELAY_MS);
    }
  }

  async flush(): Promise<void> {
    const target = this.options.target();
    if (!target || this.flushing) return;
    this.flushing = true;
    try {
      this.takeStored();
      if (this.queue.length === 0) return;
      const batch = this.queue.splice(0);
      if (await this.send(target, batch)) {
        this.backoffMs = 0;
        if (this.queue.length > 0) this.schedule(FLUSH_DELAY_MS);
      } else {
        this.keepFailed(batch);
        this.backoffMs = Math.min(MAX_BACKOFF_MS, (this.backoffMs || FLUSH_DELAY_MS) * 2);
        this.cancelTimer();
        this.schedule(this.backoffMs);
      }
    } finally {
      this.flushing = false;
    }
  }

  private schedule(ms: number): void {
    if (this.timer !== null) return;
    this.timer = this.timers.setTimeout(() => {
      this.timer = null;
      void this.flush();
    }, ms);
  }

  private cancelTimer(): void {
    if (this.timer === null) return;
    this.timers.clearTimeout(this.timer);
    this.timer = null;
  }

  private async send(target: IngestTarget, batch: T[]): Promise<boolean> {
    const controller = new AbortController();
    const timeout = this.timers.setTimeout(() => controller.abort(), REQUEST_TIMEOUT_MS);
    try {
      const response = await this.post(target.endpoint.replace(/\/+$/, "") + this.options.path, {
        method: "POST",
        headers: {
          Authorization: `Bearer ${target.token}`,
          "Dash0-Dataset": target.dataset,
          "Content-Type": "application/json",
        },
        body: JSON.stringify(this.options.buildBody(batch)),
        signal: controller.signal,
      });
      return response.ok;
    } catch {
      // Shipping failures stay silent: a log line would feed this same queue.
      return false;
    } finally {
      this.timers.clearTimeout(timeout);
    }
  }

  private takeStored(): void {
    if (!this.storedPending) return;
    this.storedPending = false;
    const stored = this.readStored();
    if (stored.length > 0) this.queue.unshift(...stored);
    try {
      this.storage.removeItem(this.options.storageKey);
    } catch {
      // nothing stored can be removed from an unusable storage
    }
  }

  private keepFailed(batch: T[]): void {
    const kept = [...this.readStored(), ...batch].slice(-MAX_STORED_ITEMS);
    try {
      this.storage.setItem(this.options.storageKey, JSON.stringify(kept));
      this.storedPending = true;
    } catch {
      this.queue.unshift(...batch.slice(-MAX_STORED_ITEMS));
    }
  }

  private readStored(): T[] {
    try {
      const text = this.storage.getItem(this.options.storageKey);
      const parsed: unknown = text ? JSON.parse(text) : [];
      return Array.isArray(parsed) ? (parsed as T[]) : [];
    } catch {
      return [];
    }
  }
}
