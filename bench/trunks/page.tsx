// Runs in the browser: the add-numbers dialog reading a 1,000-line paste
// and then a change to it (each parsed and listed, with its longest task),
// and the page of a trunk with 2,000 numbers (until its first rows show).
import "../../app/app.css";
import { createRoot } from "react-dom/client";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { configureApiClient } from "../../app/lib/api";
import { SettingsPlaceContext, type SettingsPlace } from "../../app/lib/settings";
import { AddNumbersDialog } from "../../app/features/trunks/components/AddNumbersDialog";
import { TrunkPage } from "../../app/features/trunks/components/TrunkPage";
import type { Trunk, TrunkNumber } from "../../app/features/trunks/model/trunkLines";

const PASTE_LINES = 1000;
const TRUNK_NUMBERS = 2000;
const frame = () => new Promise<void>((r) => requestAnimationFrame(() => setTimeout(r, 0)));
const until = async (test: () => boolean) => {
  while (!test()) await frame();
};
const number = (i: number) => `+1202${String(5550000 + i).padStart(7, "0")}`;

const trunk: Trunk = { id: "trk_bench", name: "Bench carrier", authKind: "ip", mintedHost: "t-bench.trunks.quillmere.test", terminationHost: "sip.bench.test", authUsername: null, registrationStatus: null, registrationCode: null, registrationDetail: null, useSrtp: false, active: true, numberCount: TRUNK_NUMBERS };

async function run() {
  configureApiClient({ baseUrl: "http://127.0.0.1:9" });
  const db = await import("../../app/lib/db");
  await db.database.get("byo_trunks").query().fetch();
  await new Promise((r) => setTimeout(r, 1000));
  const tasks: number[] = [];
  new PerformanceObserver((list) => list.getEntries().forEach((e) => tasks.push(e.duration))).observe({ type: "longtask", buffered: false });
  const longest = (from: number) => Math.round(Math.max(0, ...tasks.slice(from)));
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, enabled: false } } });
  const root = createRoot(document.getElementById("root")!);

  // A paste of 1,000 lines, some already on the trunk, in one change.
  const known: TrunkNumber[] = Array.from({ length: 50 }, (_, i) => ({ id: `n${i}`, phoneNumber: number(i * 2), name: null, trunkId: trunk.id }));
  root.render(
    <QueryClientProvider client={client}>
      <AddNumbersDialog trunk={trunk} trunks={[trunk]} numbers={known} onClose={() => {}} />
    </QueryClientProvider>,
  );
  await until(() => document.querySelector("textarea") !== null);
  await new Promise((r) => setTimeout(r, 300));
  const area = document.querySelector<HTMLTextAreaElement>("textarea")!;
  const paste = Array.from({ length: PASTE_LINES }, (_, i) => (i % 3 === 0 ? `(202) 555-${String(i).padStart(4, "0")}` : number(i))).join("\n");
  const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value")!.set!;
  const pasteFrom = tasks.length;
  const p0 = performance.now();
  setter.call(area, paste);
  area.dispatchEvent(new Event("input", { bubbles: true }));
  await until(() => document.querySelectorAll("[data-line]").length > 0);
  const pasteListedMs = Math.round(performance.now() - p0);
  await frame();
  const pasteLongest = longest(pasteFrom);
  await new Promise((r) => setTimeout(r, 300));
  // A change to the pasted text: one more number typed at its end.
  const changeFrom = tasks.length;
  const c0 = performance.now();
  setter.call(area, `${paste}\n+1 202 555 9999`);
  area.dispatchEvent(new Event("input", { bubbles: true }));
  // Every pasted number is new but the 50 already on the trunk, and one more was typed.
  const readyLabel = `Add ${PASTE_LINES - known.length + 1} numbers`;
  await until(() => document.querySelector("button[data-variant=primary]")?.textContent === readyLabel);
  const changeListedMs = Math.round(performance.now() - c0);
  await frame();
  const changeLongest = longest(changeFrom);
  const pasteLines = document.querySelectorAll("[data-line]").length;

  // A trunk of 2,000 numbers in the local database, its page opened.
  root.render(<></>);
  await db.syncByoTrunksFromAPI([{ id: trunk.id, team_id: "t", name: trunk.name, auth_kind: "ip", minted_host: trunk.mintedHost, termination_host: trunk.terminationHost, use_srtp: false, active: true, number_count: TRUNK_NUMBERS, created_at: "2026-01-01T00:00:00Z" }]);
  await db.syncByoTrunkNumbersFromAPI(Array.from({ length: TRUNK_NUMBERS }, (_, i) => ({ id: `tn_${i}`, team_id: "t", byo_trunk_id: trunk.id, phone_number: number(i), name: i % 4 === 0 ? `Line ${i}` : null, created_at: "2026-01-01T00:00:00Z" })));
  await new Promise((r) => setTimeout(r, 500));
  const place: SettingsPlace = {
    route: { tab: "byo-trunks", trail: [{ kind: "trunk", id: trunk.id }], dialog: null },
    navigate: { show() {}, open() {}, back() {}, backTo() {}, openDialog() {}, closeDialog() {} },
  };
  const pageFrom = tasks.length;
  const t0 = performance.now();
  root.render(
    <QueryClientProvider client={client}>
      <SettingsPlaceContext.Provider value={place}>
        <div style={{ height: 860 }}>
          <TrunkPage trunkId={trunk.id} />
        </div>
      </SettingsPlaceContext.Provider>
    </QueryClientProvider>,
  );
  await until(() => document.querySelectorAll('[role="table"] [role="row"][aria-label]').length > 0);
  const firstRowsMs = Math.round(performance.now() - t0);
  await frame();
  const pageLongest = longest(pageFrom);
  const rowsRendered = document.querySelectorAll('[role="table"] [role="row"][aria-label]').length;

  (window as unknown as { benchResult: unknown }).benchResult = {
    pasteLines: PASTE_LINES,
    pasteListedLines: pasteLines,
    pasteListedMs,
    pasteLongestTaskMs: pasteLongest,
    changeListedMs,
    changeLongestTaskMs: changeLongest,
    changeUnder50ms: changeLongest < 50 && changeListedMs < 50,
    trunkNumbers: TRUNK_NUMBERS,
    trunkFirstRowsMs: firstRowsMs,
    trunkLongestTaskMs: pageLongest,
    trunkRowsRendered: rowsRendered,
    trunkFirstRowsUnder100ms: firstRowsMs < 100,
  };
}

(window as unknown as { benchResult: Promise<unknown> }).benchResult = run().then(() => (window as unknown as { benchResult: unknown }).benchResult);
