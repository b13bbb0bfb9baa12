// Runs in the browser: the search palette over 50,000 stored calls, 20,000
// texts and 2,000 contacts, from the last keystroke of a query until its
// results show (the palette waits 150 ms after the last keystroke first).
import "./bench.css";
import { createRoot } from "react-dom/client";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { configureApiClient } from "../../app/lib/api";
import { database, syncCallLogsFromAPI, syncContactsFromAPI, syncSmsMessagesFromAPI } from "../../app/lib/db";
import { currentUserStore } from "../../app/lib/stores/current-user-store";
import { paletteStore, SearchPalette } from "../../app/features/search";
import { QUERY_DELAY_MS } from "../../app/features/search/hooks/useDebouncedQuery";
import { world } from "../calls-history/world";

const CONTACTS = 2_000;
const KEY_GAP_MS = 60;
const FIRST = ["Ann", "Anna", "Joanne", "Brian", "Carla", "Dev", "Ed", "Fay", "Gus", "Hana"];
const uk = (i: number) => `+44207946${String(i % 10000).padStart(4, "0")}`;

function searchWorld() {
  const { calls, texts } = world();
  // Every seventh caller and texter is on a London number; every fiftieth text names Anna.
  calls.forEach((c, i) => {
    if (i % 7 === 0) c.phoneE164 = c.formattedNumber = uk(i);
  });
  texts.forEach((t, i) => {
    if (i % 7 === 0) t.from_e164 = uk(i);
    if (i % 50 === 0) t.body = `Thanks Anna, see you at ${i % 12} tomorrow`;
  });
  const contacts = Array.from({ length: CONTACTS }, (_, i) => ({
    id: `contact-${i}`,
    first_name: FIRST[i % FIRST.length],
    last_name: `Person ${i}`,
    phone_e164: i % 3 === 0 ? uk(i * 7) : `+1415${String(i).padStart(7, "0")}`,
    company: i % 5 === 0 ? "Lee & Co" : null,
  }));
  return { calls, texts, contacts };
}

type Saveable = { saveDatabase(done: (error: unknown) => void): void };
type LokiInside = { _dispatcher: { _worker: { _bridge: { driver: { loki: Saveable } } } } };

/** Writes the stored rows to IndexedDB now and waits for it, so the writing does not fall into a measurement. */
function persisted(): Promise<void> {
  const loki = (database.adapter.underlyingAdapter as unknown as LokiInside)._dispatcher._worker._bridge.driver.loki;
  return new Promise((resolve, reject) => loki.saveDatabase((e) => (e ? reject(e) : resolve())));
}

const frame = () => new Promise<void>((r) => requestAnimationFrame(() => setTimeout(r, 0)));
const pause = (ms: number) => new Promise((r) => setTimeout(r, ms));
const headings = () => [...document.querySelectorAll("[role=listbox] > p")].map((p) => p.textContent ?? "");
const options = () => [...document.querySelectorAll("[role=listbox] [role=option]")].map((o) => (o.textContent ?? "").toLowerCase().replace(/[\s()-]/g, ""));

function type(input: HTMLInputElement, value: string) {
  // React follows the value through the native setter and the input event.
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  setter.call(input, value);
  input.dispatchEvent(new Event("input", { bubbles: true }));
}

/** Types `text` a key at a time; the time from the last key until its first results show, and until all of them do. */
async function search(input: HTMLInputElement, text: string): Promise<{ firstMs: number; ms: number; rows: number; heading: string }> {
  type(input, "");
  await pause(600);
  let t0 = 0;
  for (let i = 1; i <= text.length; i++) {
    type(input, text.slice(0, i));
    t0 = performance.now();
    if (i < text.length) await pause(KEY_GAP_MS);
  }
  // Until the palette's query follows the text (150 ms after the last key) the rows of the text before stand;
  // after it, each kind's rows show as that kind is read. All are shown at the last change before 3 s of quiet.
  const quietMs = 3000;
  let seen = options().join("|");
  let first = 0;
  let last = t0;
  while (performance.now() - last < quietMs) {
    await frame();
    const now = options().join("|");
    if (now === seen) continue;
    seen = now;
    last = performance.now();
    if (!first && last - t0 >= QUERY_DELAY_MS) first = last;
  }
  if (!headings().some((h) => h.startsWith("Results (")) || options().length === 0) throw new Error(`"${text}" showed no results`);
  const firstMs = (first || last) - t0;
  return { firstMs: Math.round(firstMs), ms: Math.round(last - t0), rows: options().length, heading: headings().find((h) => h.startsWith("Results (")) ?? "" };
}

async function run() {
  configureApiClient({ baseUrl: "http://127.0.0.1:9" });
  currentUserStore.setState({ userId: "user-1" });
  const { calls, texts, contacts } = searchWorld();
  const s0 = performance.now();
  for (let i = 0; i < calls.length; i += 10_000) await syncCallLogsFromAPI(calls.slice(i, i + 10_000));
  await syncSmsMessagesFromAPI(texts);
  await syncContactsFromAPI(contacts);
  console.log(`stored in ${Math.round(performance.now() - s0)} ms`);
  await persisted();
  console.log(`written to IndexedDB after ${Math.round(performance.now() - s0)} ms`);

  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  createRoot(document.getElementById("root")!).render(
    <QueryClientProvider client={client}>
      <SearchPalette />
    </QueryClientProvider>,
  );
  paletteStore.getState().setOpen(true);
  let input: HTMLInputElement | null = null;
  while (!(input = document.querySelector<HTMLInputElement>("input[aria-label=Search]"))) await frame();
  await pause(500);

  const ann = await search(input, "ann");
  console.log(`"ann": first ${ann.firstMs} ms, all ${ann.ms} ms, ${ann.heading}`);
  const uk44 = await search(input, "+44");
  console.log(`"+44": first ${uk44.firstMs} ms, all ${uk44.ms} ms, ${uk44.heading}`);
  return {
    calls: calls.length,
    texts: texts.length,
    contacts: contacts.length,
    annFirstMs: ann.firstMs,
    annMs: ann.ms,
    annRows: ann.rows,
    plus44FirstMs: uk44.firstMs,
    plus44Ms: uk44.ms,
    plus44Rows: uk44.rows,
  };
}

(window as unknown as { benchResult: Promise<unknown> }).benchResult = run();
