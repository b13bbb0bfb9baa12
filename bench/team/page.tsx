// Runs in the browser: the Team tab over 1,000 stored members (first rows,
// one keystroke in the search), with the longest task of each.
import "../../app/app.css";
import { createRoot } from "react-dom/client";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { configureApiClient } from "../../app/lib/api";
import { syncTeamUsersFromSync } from "../../app/lib/db";
import { TeamTab } from "../../app/features/team";

const MEMBERS = 1_000;

function members() {
  const out = [];
  for (let i = 0; i < MEMBERS; i++) {
    out.push({
      id: `tu-${i}`,
      team_id: "team-1",
      user_id: `usr-${i}`,
      email: `person${i}@x.test`,
      name: `Person ${String(i).padStart(4, "0")}`,
      email_verified: i % 50 !== 0,
      role: i === 0 ? "owner" : i % 10 === 0 ? "admin" : "member",
      extension: i % 3 === 0 ? String(100 + i) : null,
      joined_at: "2024-03-01T00:00:00Z",
    });
  }
  return out;
}

const frame = () => new Promise<void>((r) => requestAnimationFrame(() => setTimeout(r, 0)));
const until = async (test: () => boolean) => {
  while (!test()) await frame();
};

async function run() {
  // The tab's refresh goes nowhere: only the local database is read.
  configureApiClient({ baseUrl: "http://127.0.0.1:9" });
  await syncTeamUsersFromSync(members());
  await new Promise((r) => setTimeout(r, 3000));

  const longTasks: number[] = [];
  new PerformanceObserver((list) => list.getEntries().forEach((e) => longTasks.push(e.duration))).observe({ type: "longtask", buffered: false });
  const rows = () => document.querySelectorAll("[role=rowgroup] [role=row]");

  const host = document.getElementById("root")!;
  host.style.overflowY = "auto";
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const t0 = performance.now();
  createRoot(host).render(
    <QueryClientProvider client={client}>
      <TeamTab />
    </QueryClientProvider>,
  );
  await until(() => rows().length > 0);
  const firstRowsMs = performance.now() - t0;
  await frame();
  const openTasks = [...longTasks];

  await new Promise((r) => setTimeout(r, 1000));
  longTasks.length = 0;
  const input = document.querySelector<HTMLInputElement>('input[aria-label="Search"], input[placeholder="Search"]')!;
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  const before = rows().length;
  const t1 = performance.now();
  setValue.call(input, "person 09");
  input.dispatchEvent(new Event("input", { bubbles: true }));
  await until(() => rows().length !== before);
  const keystrokeMs = performance.now() - t1;
  await frame();

  return {
    members: MEMBERS,
    rowsShown: before,
    firstRowsMs: Math.round(firstRowsMs),
    longestOpenTaskMs: Math.round(openTasks.length ? Math.max(...openTasks) : 0),
    keystrokeMs: Math.round(keystrokeMs),
    rowsAfterSearch: rows().length,
    longestSearchTaskMs: Math.round(longTasks.length ? Math.max(...longTasks) : 0),
  };
}

(window as unknown as { benchResult: Promise<unknown> }).benchResult = run();
