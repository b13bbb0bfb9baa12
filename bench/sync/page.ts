// Runs in the browser: applies one history-sync frame of 10,000 upserts
// across five tables (with their row hashes) to the IndexedDB-backed
// database, while a long-task observer and a timer probe watch how long the
// page's main thread stays blocked.
import { database } from "../../app/lib/db/database";
import { ChangeApplier } from "../../app/lib/sync/applyChanges";
import { buildSyncEntities } from "../../app/lib/sync/entities";

const PER_TABLE = 2_000;

function hash(n: number): string {
  return (BigInt(n) * 0x9e3779b97f4a7c15n & 0xffffffffffffffffn).toString(16).padStart(16, "0");
}

function change(entity: string, id: string, n: number, payload: Record<string, unknown>) {
  return { entity, change_type: "upsert", entity_id: id, hash: hash(n), payload: { id, ...payload } };
}

function frameChanges() {
  const changes = [];
  let n = 0;
  for (let i = 0; i < PER_TABLE; i++) {
    const at = new Date(Date.UTC(2024, 0, 1, 0, i)).toISOString();
    changes.push(change("contact", `ct-${i}`, n++, { team_id: "team-1", first_name: `First ${i}`, last_name: "Last", phone_e164: `+1555${String(i).padStart(7, "0")}`, created_at: at }));
    changes.push(change("sms_message", `sms-${i}`, n++, { phone_number_id: "pn-1", conversation_id: `cv-${i % 200}`, body: `Message ${i}`, direction: "inbound", created_at: at }));
    changes.push(change("conversation", `cv-${i}`, n++, { phone_number_id: "pn-1", kind: "phone", participants: [`+1555${i}`], created_at: at, updated_at: at }));
    changes.push(change("team_user", `tu-${i}`, n++, { team_id: "team-1", user_id: `u-${i}`, email: `u${i}@example.test`, name: `User ${i}`, role: "member" }));
    changes.push(
      change("call_log", `call-${i}`, n++, {
        phone_number_id: "pn-1",
        direction: i % 2 ? "outbound" : "inbound",
        created_at: at,
        duration: i % 300,
        to_number: { normal: `+1555${i}`, formatted: `(555) ${i}` },
        from_number: { normal: "+15550000000" },
      }),
    );
  }
  return changes;
}

interface BenchResult {
  changes: number;
  tables: number;
  applyMs: number;
  changesPerSecond: number;
  longTasks: number;
  longestTaskMs: number;
  totalBlockingMs: number;
  worstTimerLagMs: number;
  rowsStored: Record<string, number>;
  hashesStored: number;
}

async function run(): Promise<BenchResult> {
  await database.get("contacts").query().fetchCount();
  const applier = new ChangeApplier(buildSyncEntities(), () => ({ userId: "u-self" }));
  const changes = frameChanges();

  const tasks: number[] = [];
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) tasks.push(entry.duration);
  });
  observer.observe({ type: "longtask", buffered: false });
  // A 10 ms timer measures how late the page gets to run anything else.
  let worstLag = 0;
  let expected = performance.now() + 10;
  const probe = setInterval(() => {
    const now = performance.now();
    worstLag = Math.max(worstLag, now - expected);
    expected = now + 10;
  }, 10);

  const start = performance.now();
  await applier.apply(changes);
  const applyMs = performance.now() - start;
  await new Promise((resolve) => setTimeout(resolve, 100));
  clearInterval(probe);
  observer.disconnect();

  const rowsStored: Record<string, number> = {};
  for (const table of ["contacts", "sms_messages", "conversations", "team_users", "call_history"]) {
    rowsStored[table] = await database.get(table).query().fetchCount();
  }
  return {
    changes: changes.length,
    tables: 5,
    applyMs: Math.round(applyMs),
    changesPerSecond: Math.round(changes.length / (applyMs / 1000)),
    longTasks: tasks.length,
    longestTaskMs: Math.round(Math.max(0, ...tasks)),
    totalBlockingMs: Math.round(tasks.reduce((sum, d) => sum + Math.max(0, d - 50), 0)),
    worstTimerLagMs: Math.round(worstLag),
    rowsStored,
    hashesStored: await database.get("sync_hashes").query().fetchCount(),
  };
}

declare global {
  interface Window {
    benchResult: Promise<BenchResult>;
  }
}

window.benchResult = run();
