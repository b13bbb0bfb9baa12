// Runs in the browser: stores 10,000 contacts through the real store operation
// on the IndexedDB-backed database while a live count watches the table.
import { database } from "../../app/lib/db/database";
import { syncContactsFromAPI } from "../../app/lib/db/tables/contacts";

const ROWS = 10_000;
const BATCH = 1_000;

interface BenchResult {
  rows: number;
  batch: number;
  upsertMs: number;
  rowsPerSecond: number;
  countSettledMs: number;
  countEmissions: number;
  updateMs: number;
  updateRowsPerSecond: number;
  persistedMs: number;
}

function records(from: number, to: number, round: number) {
  const out = [];
  for (let i = from; i < to; i++) {
    out.push({
      id: `contact-${i}`,
      team_id: "team-1",
      first_name: `First ${i}`,
      last_name: `Last ${round}`,
      phone_e164: `+1555${String(i).padStart(7, "0")}`,
      company: i % 3 === 0 ? "Acme" : null,
      created_by_user_id: "user-1",
      created_at: "2024-01-01T00:00:00Z",
      updated_at: "2024-01-01T00:00:00Z",
    });
  }
  return out;
}

async function run(): Promise<BenchResult> {
  const collection = database.get("contacts");
  await collection.query().fetchCount();
  let emissions = 0;
  let settledAt = 0;
  const start = performance.now();
  const settled = new Promise<void>((resolve) => {
    const sub = collection
      .query()
      .observeCount(false)
      .subscribe((count) => {
        emissions += 1;
        if (count >= ROWS) {
          settledAt = performance.now();
          sub.unsubscribe();
          resolve();
        }
      });
  });
  for (let from = 0; from < ROWS; from += BATCH) await syncContactsFromAPI(records(from, from + BATCH, 0));
  const upsertMs = performance.now() - start;
  await settled;

  // The same rows again: every one is an update.
  const updateStart = performance.now();
  for (let from = 0; from < ROWS; from += BATCH) await syncContactsFromAPI(records(from, from + BATCH, 1));
  const updateMs = performance.now() - updateStart;

  // Wait until LokiJS has written the copy to IndexedDB.
  const persistStart = performance.now();
  const loki = (database.adapter.underlyingAdapter as unknown as {
    _dispatcher: { _worker: { _bridge: { driver: { loki: { saveDatabase(done: (e: unknown) => void): void } } } } };
  })._dispatcher._worker._bridge.driver.loki;
  await new Promise<void>((resolve, reject) => loki.saveDatabase((e) => (e ? reject(e) : resolve())));
  const persistedMs = performance.now() - persistStart;

  return {
    rows: ROWS,
    batch: BATCH,
    upsertMs: Math.round(upsertMs),
    rowsPerSecond: Math.round(ROWS / (upsertMs / 1000)),
    countSettledMs: Math.round(settledAt - start),
    countEmissions: emissions,
    updateMs: Math.round(updateMs),
    updateRowsPerSecond: Math.round(ROWS / (updateMs / 1000)),
    persistedMs: Math.round(persistedMs),
  };
}

(window as unknown as { benchResult: Promise<BenchResult> }).benchResult = run();
