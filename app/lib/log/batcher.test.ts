import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { OtlpBatcher, type IngestTarget } from "./batcher";
import { memoryStorage, type BufferStorage } from "./bufferStorage";

const KEY = "@otlp_log_buffer";
const TARGET: IngestTarget = { endpoint: "https://ingest.test/", token: "tok", dataset: "prod" };

interface Posted {
  at: number;
  url: string;
  init: RequestInit;
  items: number[];
}

function setup(options: { ok?: boolean; fail?: boolean; storage?: BufferStorage; target?: IngestTarget | null } = {}) {
  const posted: Posted[] = [];
  const storage = options.storage ?? memoryStorage();
  const fetch = vi.fn(async (url: string, init: RequestInit) => {
    posted.push({ at: Date.now(), url, init, items: (JSON.parse(init.body as string) as { items: number[] }).items });
    if (options.fail) throw new TypeError("Failed to fetch");
    return { ok: options.ok ?? true };
  });
  const batcher = new OtlpBatcher<number>({
    path: "/v1/logs",
    storageKey: KEY,
    target: () => (options.target === undefined ? TARGET : options.target),
    buildBody: (items) => ({ items }),
    fetch,
    storage,
  });
  return { batcher, posted, storage, fetch };
}

const stored = (storage: BufferStorage) => JSON.parse(storage.getItem(KEY) ?? "[]") as number[];

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
});
afterEach(() => {
  vi.useRealTimers();
});

describe("OtlpBatcher", () => {
  it("sends 50 items at once in one POST with the ingest headers", async () => {
    const { batcher, posted } = setup();
    for (let i = 0; i < 50; i++) batcher.push(i);
    await vi.advanceTimersByTimeAsync(0);
    expect(posted).toHaveLength(1);
    expect(posted[0]!.items).toEqual(Array.from({ length: 50 }, (_, i) => i));
    expect(posted[0]!.url).toBe("https://ingest.test/v1/logs");
    expect(posted[0]!.init.method).toBe("POST");
    expect(posted[0]!.init.headers).toEqual({
      Authorization: "Bearer tok",
      "Dash0-Dataset": "prod",
      "Content-Type": "application/json",
    });
  });

  it("waits 5 s for a smaller batch and sends what arrived meanwhile 5 s later", async () => {
    const { batcher, posted } = setup();
    batcher.push(1);
    batcher.push(2);
    await vi.advanceTimersByTimeAsync(4_999);
    expect(posted).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(posted.map((p) => p.items)).toEqual([[1, 2]]);
    batcher.push(3);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(posted.map((p) => p.items)).toEqual([[1, 2], [3]]);
  });

  it("backs off 10, 20, 40, 60, 60 s while the endpoint is unreachable and stores only the newest 500", async () => {
    const { batcher, posted, storage } = setup({ fail: true });
    for (let i = 0; i < 520; i++) batcher.push(i);
    await vi.advanceTimersByTimeAsync(0);
    expect(posted).toHaveLength(1);
    expect(stored(storage)).toEqual(Array.from({ length: 50 }, (_, i) => i));
    await vi.advanceTimersByTimeAsync(10_000 + 20_000 + 40_000 + 60_000 + 60_000);
    const gaps = posted.slice(1).map((p, i) => p.at - posted[i]!.at);
    expect(gaps).toEqual([10_000, 20_000, 40_000, 60_000, 60_000]);
    const kept = stored(storage);
    expect(kept).toHaveLength(500);
    expect(kept).toEqual(Array.from({ length: 500 }, (_, i) => i + 20));
  });

  it("returns to the short delay after a success", async () => {
    const outcomes = [false, true];
    const { batcher, posted, fetch } = setup();
    fetch.mockImplementation(async (url: string, init: RequestInit) => {
      posted.push({ at: Date.now(), url, init, items: [] });
      return { ok: outcomes.shift() ?? true };
    });
    batcher.push(1);
    await vi.advanceTimersByTimeAsync(5_000 + 10_000);
    expect(posted).toHaveLength(2);
    expect(batcher.currentBackoffMs).toBe(0);
    batcher.push(2);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(posted).toHaveLength(3);
  });

  it("counts a non-2xx answer and a request running past 10 s as failures", async () => {
    const storage = memoryStorage();
    const refused = setup({ ok: false, storage });
    refused.batcher.push(1);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(stored(storage)).toEqual([1]);

    const hanging = setup();
    let signal: AbortSignal | undefined;
    hanging.fetch.mockImplementation(
      (_url: string, init: RequestInit) =>
        new Promise((_resolve, reject) => {
          signal = init.signal ?? undefined;
          init.signal?.addEventListener("abort", () => reject(new DOMException("aborted", "AbortError")));
        }),
    );
    hanging.batcher.push(7);
    await vi.advanceTimersByTimeAsync(5_000 + 9_999);
    expect(signal?.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(signal?.aborted).toBe(true);
    expect(stored(hanging.storage)).toEqual([7]);
    expect(hanging.batcher.currentBackoffMs).toBe(10_000);
  });

  it("sends items stored before a reload first and removes them from storage", async () => {
    const storage = memoryStorage();
    storage.setItem(KEY, JSON.stringify([101, 102]));
    const { batcher, posted } = setup({ storage });
    batcher.push(1);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(posted.map((p) => p.items)).toEqual([[101, 102, 1]]);
    expect(storage.getItem(KEY)).toBeNull();
  });

  it("sends stored items at a flush even with nothing new queued", async () => {
    const storage = memoryStorage();
    storage.setItem(KEY, JSON.stringify([5]));
    const { batcher, posted } = setup({ storage });
    await batcher.flush();
    expect(posted.map((p) => p.items)).toEqual([[5]]);
  });

  it("keeps items in memory when storage refuses them", async () => {
    const storage = memoryStorage();
    storage.setItem = () => {
      throw new DOMException("full", "QuotaExceededError");
    };
    const { batcher, posted } = setup({ ok: false, storage });
    batcher.push(1);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(batcher.queued).toBe(1);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(posted.map((p) => p.items)).toEqual([[1], [1]]);
    expect(batcher.queued).toBe(1);
  });

  it("sends nothing while telemetry is off", async () => {
    const { batcher, posted } = setup({ target: null });
    for (let i = 0; i < 60; i++) batcher.push(i);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(posted).toHaveLength(0);
  });
});
