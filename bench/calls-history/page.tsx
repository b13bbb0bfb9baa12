// Runs in the browser: the calls page over 50,000 stored calls and 20,000
// texts: first rows, the longest task while scrolling to row 5,000, one
// synced call until the list shows it, and a pill change until its rows show.
import "./bench.css";
import { createRoot } from "react-dom/client";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { configureApiClient } from "../../app/lib/api";
import { syncCallLogsFromAPI, syncSmsMessagesFromAPI, type CallLog } from "../../app/lib/db";
import { currentUserStore } from "../../app/lib/stores/current-user-store";
import { CallsPage } from "../../app/features/calls/history";

const CALLS = 50_000;
const TEXTS = 20_000;
const NUMBER = "pn-1";
const NOW = Date.now();
const iso = (ms: number) => new Date(ms).toISOString();
const contact = (i: number) => `+1415${String(i % 9000).padStart(7, "0")}`;

function call(i: number, at: number): CallLog {
  const missed = i % 10 === 3;
  return {
    id: `call-${i}`,
    phoneNumberId: NUMBER,
    direction: i % 3 === 0 ? "outgoing" : "incoming",
    time: "",
    createdAt: iso(at),
    duration: missed ? 0 : 30 + (i % 400),
    missed,
    outcome: null,
    phoneE164: contact(i),
    formattedNumber: contact(i),
    recordingUrl: missed ? null : `https://example.invalid/rec/${i}.wav`,
    isVoicemail: i % 17 === 5,
    isAiHandled: i % 11 === 7,
    summary: i % 4 === 0 ? `Summary of call ${i}: asked about the order and the delivery date.` : null,
    callUser: missed ? null : { id: "user-1", full_name: "Bench User" },
    kind: "pstn",
  };
}

function world() {
  const calls: CallLog[] = [];
  for (let i = 0; i < CALLS; i++) calls.push(call(i, NOW - 60_000 - i * 90_000));
  const texts = [];
  for (let i = 0; i < TEXTS; i++) {
    const at = NOW - i * 200_000;
    texts.push({ id: `sms-${i}`, phone_number_id: NUMBER, direction: "inbound", sender: "contact", from_e164: contact(i), to_e164: "+14150000000", body: `Text ${i}`, status: "received", created_at: iso(at), updated_at: iso(at) });
  }
  return { calls, texts };
}

const frame = () => new Promise<void>((r) => requestAnimationFrame(() => setTimeout(r, 0)));
const until = async (test: () => boolean) => {
  while (!test()) await frame();
};
const firstRowId = () => document.querySelector("[data-call-row]")?.getAttribute("data-call-row");

async function run() {
  configureApiClient({ baseUrl: "http://127.0.0.1:9" });
  currentUserStore.setState({ userId: "user-1" });
  const { calls, texts } = world();
  const s0 = performance.now();
  for (let i = 0; i < calls.length; i += 10_000) await syncCallLogsFromAPI(calls.slice(i, i + 10_000));
  await syncSmsMessagesFromAPI(texts);
  console.log(`stored in ${Math.round(performance.now() - s0)} ms`);
  // The storage library writes the new rows to IndexedDB on its own timer; let that pass first.
  await new Promise((r) => setTimeout(r, 3000));

  const longTasks: number[] = [];
  new PerformanceObserver((list) => list.getEntries().forEach((e) => longTasks.push(e.duration))).observe({ type: "longtask", buffered: false });

  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const t0 = performance.now();
  createRoot(document.getElementById("root")!).render(
    <QueryClientProvider client={client}>
      <CallsPage />
    </QueryClientProvider>,
  );
  await until(() => firstRowId() === "call-0");
  const firstRowsMs = performance.now() - t0;
  console.log(`first rows in ${Math.round(firstRowsMs)} ms`);

  const scroller = document.querySelector<HTMLElement>("[data-calls-list]")!;
  await new Promise((r) => setTimeout(r, 1500));
  longTasks.length = 0;
  const t1 = performance.now();
  const target = "[data-call-row='call-4999']";
  for (let step = 1; !document.querySelector(target); step++) {
    scroller.scrollTop += 700;
    await frame();
    if (step % 100 === 0) console.log(`step ${step}: top ${scroller.scrollTop} of ${scroller.scrollHeight}, last row ${[...document.querySelectorAll("[data-call-row]")].at(-1)?.getAttribute("data-call-row")}`);
  }
  console.log(`row 5,000 after ${Math.round(performance.now() - t1)} ms`);
  const scrollMs = performance.now() - t1;
  const longestScrollTaskMs = longTasks.length ? Math.max(...longTasks) : 0;
  const scrollLongTasks = longTasks.length;
  scroller.scrollTop = 0;
  await until(() => firstRowId() === "call-0");
  await new Promise((r) => setTimeout(r, 500));

  // A call arrives as a live frame would store it.
  const t2 = performance.now();
  await syncCallLogsFromAPI([call(CALLS, Date.now())]);
  await until(() => firstRowId() === `call-${CALLS}`);
  const syncedCallMs = performance.now() - t2;

  await new Promise((r) => setTimeout(r, 500));
  const t3 = performance.now();
  document.querySelector<HTMLElement>("[data-pill=missed]")!.click();
  await until(() => firstRowId() === "call-13");
  const pillMs = performance.now() - t3;

  return {
    calls: CALLS,
    texts: TEXTS,
    rowsInPage: document.querySelectorAll("[data-call-row]").length,
    firstRowsMs: Math.round(firstRowsMs),
    scrollToRow5000Ms: Math.round(scrollMs),
    scrollLongTasks,
    longestScrollTaskMs: Math.round(longestScrollTaskMs),
    syncedCallMs: Math.round(syncedCallMs),
    pillChangeMs: Math.round(pillMs),
  };
}

(window as unknown as { benchResult: Promise<unknown> }).benchResult = run();
