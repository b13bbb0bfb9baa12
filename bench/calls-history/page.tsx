// Runs in the browser: the calls page over 50,000 stored calls and 20,000
// texts: first rows, the longest task while scrolling to row 5,000, one
// synced call until the list shows it, and a pill change until its rows show.
import "./bench.css";
import { createRoot } from "react-dom/client";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { configureApiClient } from "../../app/lib/api";
import { syncCallLogsFromAPI, syncSmsMessagesFromAPI } from "../../app/lib/db";
import { currentUserStore } from "../../app/lib/stores/current-user-store";
import { CallsPage } from "../../app/features/calls/history";
import { call, CALLS, TEXTS, world } from "./world";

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
