// Runs in the browser: the phone inbox over 10,000 stored conversations with
// 30,000 texts after the seen baseline (so every count reads them): first
// rows, the longest task while scrolling to the end, and a pushed text until
// its conversation is first with its count raised.
import "../../app/app.css";
import { createRoot } from "react-dom/client";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { configureApiClient } from "../../app/lib/api";
import { syncConversationsFromAPI, syncSmsMessagesFromAPI } from "../../app/lib/db";
import { currentUserStore } from "../../app/lib/stores/current-user-store";
import { PhoneInboxPane, setSeenBaseline } from "../../app/features/inbox";

const CONVERSATIONS = 10_000;
const TEXTS_EACH = 3;
const NUMBER = "pn-1";
const BASELINE = Date.now() - 30 * 24 * 3_600_000;
const iso = (ms: number) => new Date(ms).toISOString();
const contact = (i: number) => `+1415${String(i).padStart(7, "0")}`;

function world() {
  const conversations = [];
  const texts = [];
  for (let i = 0; i < CONVERSATIONS; i++) {
    const last = BASELINE + (CONVERSATIONS - i) * 60_000;
    for (let k = 0; k < TEXTS_EACH; k++) {
      const at = last - k * 1_000;
      texts.push({ id: `sms-${i}-${k}`, phone_number_id: NUMBER, direction: "inbound", sender: "contact", from_e164: contact(i), to_e164: "+14150000000", body: `Text ${k} of ${i}`, status: "received", created_at: iso(at), updated_at: iso(at) });
    }
    conversations.push({
      id: `conv-${i}`,
      kind: "phone",
      team_id: "team-1",
      folder_id: "f-open",
      assignee_id: null,
      phone_number_id: NUMBER,
      contact_e164: contact(i),
      last_item_at: iso(last),
      last_item_kind: "sms_message",
      last_item_id: `sms-${i}-0`,
      last_item: { direction: "inbound", body: `Text 0 of ${i}` },
      created_at: iso(BASELINE),
      updated_at: iso(last),
    });
  }
  return { conversations, texts };
}

const frame = () => new Promise<void>((r) => requestAnimationFrame(() => setTimeout(r, 0)));
const until = async (test: () => boolean) => {
  while (!test()) await frame();
};
const firstRowId = () => document.querySelector("[data-conversation-row]")?.getAttribute("data-conversation-row");

async function run() {
  configureApiClient({ baseUrl: "http://127.0.0.1:9" });
  currentUserStore.setState({ userId: "user-1" });
  const { conversations, texts } = world();
  await setSeenBaseline(BASELINE);
  await syncConversationsFromAPI(conversations);
  await syncSmsMessagesFromAPI(texts);
  // The storage library writes the new rows to IndexedDB on its own timer; let that pass first.
  await new Promise((r) => setTimeout(r, 3000));

  const longTasks: number[] = [];
  new PerformanceObserver((list) => list.getEntries().forEach((e) => longTasks.push(e.duration))).observe({ type: "longtask", buffered: false });

  const host = document.getElementById("root")!;
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const t0 = performance.now();
  createRoot(host).render(
    <QueryClientProvider client={client}>
      <PhoneInboxPane thread={() => null} />
    </QueryClientProvider>,
  );
  await until(() => firstRowId() === "conv-0");
  const firstRowsMs = performance.now() - t0;
  await until(() => document.querySelector("[data-conversation-row=conv-0] [data-unread-badge]") !== null);
  const firstCountsMs = performance.now() - t0;
  const rowsInPage = document.querySelectorAll("[data-conversation-row]").length;

  const scroller = document.querySelector<HTMLElement>("[data-conversation-list]")!;
  await new Promise((r) => setTimeout(r, 1500));
  longTasks.length = 0;
  const t1 = performance.now();
  for (let top = 0; top < scroller.scrollHeight; top += 700) {
    scroller.scrollTop = top;
    await frame();
  }
  const scrollMs = performance.now() - t1;
  const longestScrollTaskMs = longTasks.length ? Math.max(...longTasks) : 0;
  const scrollLongTasks = longTasks.length;
  scroller.scrollTop = 0;
  await until(() => firstRowId() === "conv-0");

  // A text for the oldest conversation arrives as a live frame would store it.
  const last = CONVERSATIONS - 1;
  const now = Date.now();
  const t2 = performance.now();
  await syncSmsMessagesFromAPI([{ id: "sms-pushed", phone_number_id: NUMBER, direction: "inbound", sender: "contact", from_e164: contact(last), to_e164: "+14150000000", body: "New", status: "received", created_at: iso(now), updated_at: iso(now) }]);
  await syncConversationsFromAPI([{ ...conversations[last]!, last_item_at: iso(now), last_item_id: "sms-pushed", last_item: { direction: "inbound", body: "New" }, updated_at: iso(now) }]);
  await until(() => firstRowId() === `conv-${last}`);
  const reorderMs = performance.now() - t2;
  await until(() => document.querySelector(`[data-conversation-row=conv-${last}] [data-unread-badge]`)?.textContent === String(TEXTS_EACH + 1));
  const countMs = performance.now() - t2;

  return {
    conversations: CONVERSATIONS,
    textsAfterBaseline: CONVERSATIONS * TEXTS_EACH,
    rowsInPage,
    firstRowsMs: Math.round(firstRowsMs),
    firstCountsMs: Math.round(firstCountsMs),
    scrollMs: Math.round(scrollMs),
    scrollLongTasks,
    longestScrollTaskMs: Math.round(longestScrollTaskMs),
    pushedReorderMs: Math.round(reorderMs),
    pushedCountMs: Math.round(countMs),
  };
}

(window as unknown as { benchResult: Promise<unknown> }).benchResult = run();
