// Runs in the browser: the Contacts page over 10,000 stored contacts (first
// rows, a keystroke in the search, the longest task while scrolling), and
// preparing a 5,000-row sheet when it is taken and when a contact changes
// while the review is open.
import "../../app/app.css";
import { createRoot } from "react-dom/client";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { configureApiClient } from "../../app/lib/api";
import { syncContactsFromAPI } from "../../app/lib/db/tables/contacts";
import { ContactsPage } from "../../app/features/contacts";
import { contactNamesMap } from "../../app/features/contacts/contactShape";
import { matchColumns } from "../../app/features/contacts/import/fields";
import { countExisting, prepareSheet } from "../../app/features/contacts/import/prepareRows";
import { parseSheet } from "../../app/features/contacts/import/readSheet";


const CONTACTS = 10_000;
const SHEET_ROWS = 5_000;

function contacts() {
  const out = [];
  for (let i = 0; i < CONTACTS; i++) {
    out.push({
      id: `contact-${i}`,
      team_id: "team-1",
      first_name: `First ${String(i).padStart(5, "0")}`,
      last_name: `Last ${i % 97}`,
      phone_e164: `+1415555${String(i).padStart(4, "0")}`,
      company: i % 3 === 0 ? "Acme" : null,
      created_by_user_id: "user-1",
    });
  }
  return out;
}

const frame = () => new Promise<void>((r) => requestAnimationFrame(() => setTimeout(r, 0)));
const until = async (test: () => boolean) => {
  while (!test()) await frame();
};

async function run() {
  // The page's refresh goes nowhere: only the local database is read.
  configureApiClient({ baseUrl: "http://127.0.0.1:9" });
  const stored = contacts();
  await syncContactsFromAPI(stored);
  // The storage library writes the new rows to IndexedDB on its own timer; let that pass first.
  await new Promise((r) => setTimeout(r, 3000));

  const longTasks: number[] = [];
  new PerformanceObserver((list) => list.getEntries().forEach((e) => longTasks.push(e.duration))).observe({ type: "longtask", buffered: false });

  const host = document.getElementById("root")!;
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const t0 = performance.now();
  createRoot(host).render(
    <QueryClientProvider client={client}>
      <ContactsPage />
    </QueryClientProvider>,
  );
  await until(() => document.querySelector("[data-contact-id]") !== null);
  const firstRowsMs = performance.now() - t0;
  const rowsInPage = document.querySelectorAll("[data-contact-id]").length;

  // One keystroke in the search, until the filtered rows are drawn.
  const input = document.querySelector<HTMLInputElement>('input[aria-label="Search"]')!;
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  const t1 = performance.now();
  setValue.call(input, "9");
  input.dispatchEvent(new Event("input", { bubbles: true }));
  await until(() => document.querySelector('[data-contact-id="contact-0"]') === null);
  const keystrokeMs = performance.now() - t1;
  setValue.call(input, "");
  input.dispatchEvent(new Event("input", { bubbles: true }));
  await until(() => document.querySelector('[data-contact-id="contact-0"]') !== null);

  // Scroll through the whole list a screen at a time.
  const scroller = document.querySelector<HTMLElement>('[data-testid="contact-list"]')!;
  await new Promise((r) => setTimeout(r, 1500));
  longTasks.length = 0;
  const t2 = performance.now();
  for (let top = 0; top < scroller.scrollHeight; top += 700) {
    scroller.scrollTop = top;
    await frame();
  }
  const scrollMs = performance.now() - t2;
  const longestScrollTaskMs = longTasks.length ? Math.max(...longTasks) : 0;

  // A 5,000-row sheet: read, matched and prepared, then the existing count
  // again after one contact changed (the names map rebuilt).
  const lines = ["First name,Last name,Phone,Email,Company"];
  for (let i = 0; i < SHEET_ROWS; i++) lines.push(`Person ${i},Sheet,+1 415 555 ${String(i * 2).padStart(4, "0")},p${i}@x.test,Co ${i % 40}`);
  const text = lines.join("\n");
  const t3 = performance.now();
  const read = parseSheet("people.csv", text);
  if (!read.ok) throw new Error(read.reason);
  const mapping = matchColumns(read.sheet.headings);
  const prepared = prepareSheet(read.sheet, mapping);
  const names = contactNamesMap(stored.map((c) => ({ firstName: c.first_name, lastName: c.last_name, phoneE164: c.phone_e164, isDeleted: false })));
  const existing = countExisting(prepared.rows, names);
  const takeSheetMs = performance.now() - t3;

  const t4 = performance.now();
  const changed = stored.map((c, i) => (i === 17 ? { ...c, first_name: "Changed" } : c));
  const names2 = contactNamesMap(changed.map((c) => ({ firstName: c.first_name, lastName: c.last_name, phoneE164: c.phone_e164, isDeleted: false })));
  countExisting(prepared.rows, names2);
  const contactChangeMs = performance.now() - t4;

  return {
    contacts: CONTACTS,
    rowsInPage,
    firstRowsMs: Math.round(firstRowsMs),
    keystrokeMs: Math.round(keystrokeMs),
    scrollMs: Math.round(scrollMs),
    longestScrollTaskMs: Math.round(longestScrollTaskMs),
    sheetRows: SHEET_ROWS,
    preparedRows: prepared.rows.length,
    existing,
    takeSheetMs: Math.round(takeSheetMs),
    contactChangeMs: Math.round(contactChangeMs),
  };
}

// Read by the runner; the window's own type of it belongs to another benchmark's page.
(window as unknown as { benchResult: Promise<unknown> }).benchResult = run();
