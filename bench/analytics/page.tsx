// Runs in the browser: the Analytics page over 50,000 stored calls and 20,000
// texts: mount until the figures and first cards show, then the last 30 days
// changed to a custom year (month grain) until its cards show, with the
// longest task of each.
import "./bench.css";
import { createRoot } from "react-dom/client";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { configureApiClient } from "../../app/lib/api";
import { syncCallLogsFromAPI, syncSmsMessagesFromAPI, syncPhoneNumberDetailsFromAPI } from "../../app/lib/db";
import { runtimeConfigStore } from "../../app/lib/flags";
import { currentUserStore } from "../../app/lib/stores/current-user-store";
import { AnalyticsPage } from "../../app/features/analytics";
import { CALLS, LINES, TEXTS, world } from "./world";

const frame = () => new Promise<void>((r) => requestAnimationFrame(() => setTimeout(r, 0)));
const until = async (test: () => boolean) => {
  while (!test()) await frame();
};
const byLabel = (label: RegExp) => [...document.querySelectorAll<HTMLElement>("[aria-label], [role=menuitem]")].find((el) => label.test(el.getAttribute("aria-label") ?? el.textContent ?? ""));
const click = async (label: RegExp) => {
  await until(() => byLabel(label) !== undefined);
  byLabel(label)!.click();
  await frame();
};
const bars = () => document.querySelectorAll('[data-card="calls"] [data-bar]').length;

async function run() {
  configureApiClient({ baseUrl: "http://127.0.0.1:9" });
  currentUserStore.setState({ userId: "user-1" });
  runtimeConfigStore.getState().setConfig({ enable_analytics_cards_web: true });
  const { calls, texts } = world();
  const s0 = performance.now();
  await syncPhoneNumberDetailsFromAPI(LINES.map((id, i) => ({ id, team_id: "team-1", phone_number: `+1415000000${i}`, name: `Line ${i + 1}`, sms_status: "enabled" })));
  for (let i = 0; i < calls.length; i += 10_000) await syncCallLogsFromAPI(calls.slice(i, i + 10_000));
  await syncSmsMessagesFromAPI(texts);
  console.log(`stored in ${Math.round(performance.now() - s0)} ms`);
  // The storage library writes the new rows to IndexedDB on its own timer; let that pass first.
  await new Promise((r) => setTimeout(r, 3000));

  const longTasks: number[] = [];
  new PerformanceObserver((list) => list.getEntries().forEach((e) => longTasks.push(e.duration))).observe({ type: "longtask", buffered: false });
  const longest = () => (longTasks.length ? Math.round(Math.max(...longTasks)) : 0);

  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const t0 = performance.now();
  createRoot(document.getElementById("root")!).render(
    <QueryClientProvider client={client}>
      <AnalyticsPage contactNames={new Map()} startCall={() => {}} />
    </QueryClientProvider>,
  );
  await until(() => document.querySelector("[data-figures]") !== null && bars() > 0);
  const mountMs = performance.now() - t0;
  const mountLongestTaskMs = longest();
  console.log(`figures and first cards in ${Math.round(mountMs)} ms (${bars()} daily bars)`);

  // The date rule's value: a custom range of a year ending today.
  await new Promise((r) => setTimeout(r, 1000));
  document.querySelector<HTMLElement>("[data-chip]")!.click();
  await frame();
  await click(/^Date value$/);
  await click(/Custom range/);
  const today = new Date();
  const start = new Date(today.getFullYear(), today.getMonth(), today.getDate() - 364);
  const dayLabel = (d: Date) => new RegExp(`${d.toLocaleDateString("en-US", { month: "long" })} ${d.getDate()}, ${d.getFullYear()}`);
  for (let i = 0; i < 12 && !byLabel(dayLabel(start)); i++) await click(/^Previous$/);
  await click(dayLabel(start));
  for (let i = 0; i < 12 && !byLabel(dayLabel(today)); i++) await click(/^Next$/);
  await click(dayLabel(today));
  const apply = [...document.querySelectorAll("button")].find((b) => b.textContent === "Apply")!;
  longTasks.length = 0;
  const t1 = performance.now();
  apply.click();
  await until(() => bars() === 13);
  const yearMs = performance.now() - t1;
  const yearLongestTaskMs = longest();
  console.log(`a custom year in ${Math.round(yearMs)} ms`);

  return {
    calls: CALLS,
    texts: TEXTS,
    mountToCardsMs: Math.round(mountMs),
    mountLongestTaskMs,
    customYearMs: Math.round(yearMs),
    customYearLongestTaskMs: yearLongestTaskMs,
    targets: { mountToCardsMs: 800, customYearMs: 400, longestTaskMs: 200 },
  };
}

(window as unknown as { benchResult: Promise<unknown> }).benchResult = run();
