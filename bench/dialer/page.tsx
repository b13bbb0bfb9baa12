// Runs in the browser: the dialer over 10,000 stored contacts: mod+d until
// the keypad is painted, and a search typed in the contacts beside it, with
// the long tasks of each.
import "../../app/app.css";
import { createRoot } from "react-dom/client";
import { configureApiClient } from "../../app/lib/api";
import { syncContactsFromAPI } from "../../app/lib/db/tables/contacts";
import { syncPhoneNumberDetailsFromAPI } from "../../app/lib/db/tables/phoneNumbers";
import { DialerDialog, DialerProvider } from "../../app/features/dialer";

const CONTACTS = 10_000;

function contacts() {
  const out = [];
  for (let i = 0; i < CONTACTS; i++) {
    out.push({
      id: `contact-${i}`,
      team_id: "team-1",
      first_name: `First ${String(i).padStart(5, "0")}`,
      last_name: `Last ${i % 97}`,
      phone_e164: `+1415555${String(i).padStart(4, "0")}`,
      created_by_user_id: "user-1",
    });
  }
  return out;
}

const frame = () => new Promise<void>((r) => requestAnimationFrame(() => setTimeout(r, 0)));
const painted = () => new Promise<void>((r) => requestAnimationFrame(() => requestAnimationFrame(() => r())));
const until = async (test: () => boolean) => {
  while (!test()) await frame();
};

async function run() {
  configureApiClient({ baseUrl: "http://127.0.0.1:9" });
  await syncPhoneNumberDetailsFromAPI([{ id: "pn-1", team_id: "team-1", phone_number: "+14155550100", name: "Main line" }] as never);
  await syncContactsFromAPI(contacts());
  await new Promise((r) => setTimeout(r, 3000));

  const longTasks: Array<{ start: number; duration: number }> = [];
  new PerformanceObserver((list) => list.getEntries().forEach((e) => longTasks.push({ start: e.startTime, duration: e.duration }))).observe({ type: "longtask", buffered: false });
  const tasksSince = (t: number) => longTasks.filter((e) => e.start >= t - 1);

  createRoot(document.getElementById("root")!).render(
    <DialerProvider>
      <DialerDialog />
    </DialerProvider>,
  );
  // The provider reads the address book for contact names when the home loads; let that finish first.
  await new Promise((r) => setTimeout(r, 4000));

  // mod+d until the keypad is measured and painted with its contacts.
  const t0 = performance.now();
  window.dispatchEvent(new KeyboardEvent("keydown", { key: "d", ctrlKey: true, bubbles: true }));
  await until(() => document.querySelector("[data-dialer-dialog] [data-measured]") !== null);
  await painted();
  const openMs = performance.now() - t0;
  await until(() => document.querySelector("[data-contact-row]") !== null);
  await painted();
  const contactsMs = performance.now() - t0;
  const openTasks = tasksSince(t0);
  const rows = document.querySelectorAll("[aria-label='All contacts'] [data-contact-row]").length;

  // A search typed one key at a time, until the last key's rows are drawn.
  await new Promise((r) => setTimeout(r, 1000));
  const input = document.querySelector<HTMLInputElement>('input[aria-label="Search contact"]')!;
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  const query = "first 0999";
  const t1 = performance.now();
  const keys: number[] = [];
  for (let i = 1; i <= query.length; i++) {
    const k0 = performance.now();
    setValue.call(input, query.slice(0, i));
    input.dispatchEvent(new Event("input", { bubbles: true }));
    await painted();
    keys.push(performance.now() - k0);
  }
  await until(() => document.querySelectorAll("[aria-label='All contacts'] [data-contact-row]").length === 10);
  const searchMs = performance.now() - t1;
  const searchTasks = tasksSince(t1);

  const longest = (tasks: Array<{ duration: number }>) => Math.round(tasks.reduce((m, t) => Math.max(m, t.duration), 0));
  return {
    contacts: CONTACTS,
    rowsShown: rows,
    openToPaintedKeypadMs: Math.round(openMs),
    openToPaintedContactsMs: Math.round(contactsMs),
    openLongTasks: openTasks.length,
    openLongestTaskMs: longest(openTasks),
    searchTypedMs: Math.round(searchMs),
    searchKeys: query.length,
    slowestKeystrokeMs: Math.round(Math.max(...keys)),
    searchLongTasks: searchTasks.length,
    searchLongestTaskMs: longest(searchTasks),
  };
}

(window as unknown as { benchResult: Promise<unknown> }).benchResult = run();
