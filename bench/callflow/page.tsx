// Runs in the browser: the call-flow canvas and step settings over a flow of
// 150 steps with summaries on: opening until every card shows, 30 keystrokes
// in a Send SMS message, and dragging a card, each with its longest task.
import "../../app/app.css";
import { createRoot } from "react-dom/client";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { ReactFlowProvider } from "@xyflow/react";
import { configureApiClient } from "../../app/lib/api";
import { ringTargetDisplay } from "../../app/lib/numbers";
import { weekFromService } from "../../app/lib/schedule/weeklyHours";
import { FlowCanvas } from "../../app/features/callflow/editor/FlowCanvas";
import { paletteItems } from "../../app/features/callflow/editor/paletteItems";
import { SummaryContext } from "../../app/features/callflow/editor/summaryContext";
import { StepSettings } from "../../app/features/callflow/stepSettings/StepSettings";
import { callFlowTree } from "../../app/features/callflow/stores/callFlowTree";
import { startNode, type FlowEdge, type FlowNode, type StepData } from "../../app/features/callflow/model";
import type { FlowSummaryContext } from "../../app/features/callflow/summary";

const STEPS = 150;
const KINDS: StepData[] = [
  { kind: "ring", targets: [{ kind: "user", user_id: "u1", ring_timeout_seconds: 15 }], ringTimeoutSeconds: 20 },
  { kind: "play", soundId: "s1", message: "Thanks for calling", soundDuration: 4 },
  { kind: "send_sms", message: "We got your call" },
  { kind: "business_hours" },
  { kind: "phone_menu", soundId: "s1", keys: [{ digit: "1", label: "Sales" }, { digit: "2", label: "Support" }] },
  { kind: "voicemail" },
];

function flow(): { nodes: FlowNode[]; edges: FlowEdge[] } {
  const nodes: FlowNode[] = [startNode()];
  const edges: FlowEdge[] = [];
  for (let i = 0; i < STEPS; i++) {
    const id = `n${i}`;
    nodes.push({ id, type: "phoneNode", position: { x: 320 * (1 + Math.floor(i / 10)), y: 130 * (i % 10) }, data: { ...KINDS[i % KINDS.length]! } });
    const from = i === 0 ? "start" : `n${i - 1}`;
    const branch = i === 0 ? null : ({ ring: "no_answer", play: null, send_sms: null, business_hours: "open", phone_menu: "1", voicemail: "x" } as Record<string, string | null>)[nodes[i]!.data.kind];
    if (branch !== "x") edges.push({ id: `e${i}`, source: from, target: id, ...(branch ? { sourceHandle: branch } : {}) });
  }
  return { nodes, edges };
}

const ctx: FlowSummaryContext = {
  target: (t) => ringTargetDisplay(t, { member: () => ({ name: "Ann Bell", email: null, photoUrl: null }), group: () => null, deskPhone: () => null }),
  queue: () => null,
  greeting: () => null,
  voiceName: () => "Ava",
  receptionistVoice: null,
  businessHours: { week: weekFromService(["Monday", "Tuesday", "Wednesday", "Thursday", "Friday"].map((d) => ({ day_of_week: d, closed_all_day: false, from_time: "09:00:00", to_time: "17:00:00" }))), timezone: "Europe/London" },
  soundName: () => "Greeting",
};

const frame = () => new Promise<void>((r) => requestAnimationFrame(() => setTimeout(r, 0)));
const until = async (test: () => boolean) => {
  while (!test()) await frame();
};

function Bench({ selected }: { selected: string | null }) {
  const items = paletteItems(() => true, "active");
  return (
    <SummaryContext.Provider value={ctx}>
      <ReactFlowProvider>
        <div style={{ display: "flex", width: 1400, height: 800 }}>
          <FlowCanvas items={items} colorMode="light" />
          {selected && (
            <aside style={{ width: 380, overflow: "auto" }}>
              <StepSettings key={selected} nodeId={selected} numberId="pn_bench" slots={{ setUpReceptionist: () => null, queueForm: () => null }} />
            </aside>
          )}
        </div>
      </ReactFlowProvider>
    </SummaryContext.Provider>
  );
}

async function run() {
  configureApiClient({ baseUrl: "http://127.0.0.1:9" });
  // The local database sets itself up on first use; that is not the editor's work.
  const { database } = await import("../../app/lib/db");
  await database.get("sounds").query().fetch();
  await new Promise((r) => setTimeout(r, 1500));
  const tasks: number[] = [];
  new PerformanceObserver((list) => list.getEntries().forEach((e) => tasks.push(e.duration))).observe({ type: "longtask", buffered: false });
  const longest = (from: number) => Math.round(Math.max(0, ...tasks.slice(from)));
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const root = createRoot(document.getElementById("root")!);
  const render = (selected: string | null) =>
    root.render(
      <QueryClientProvider client={client}>
        <Bench selected={selected} />
      </QueryClientProvider>,
    );

  const { nodes, edges } = flow();
  const t0 = performance.now();
  callFlowTree.getState().hydrate(nodes, edges, "pn_bench");
  render(null);
  await until(() => document.querySelectorAll("[data-step]").length === STEPS + 1 && document.querySelectorAll("[data-summary]").length > 0);
  const openMs = Math.round(performance.now() - t0);
  const openLongest = longest(0);

  // 30 keystrokes in a Send SMS message.
  const sms = nodes.find((n) => n.data.kind === "send_sms")!.id;
  render(sms);
  await until(() => document.querySelector('textarea[aria-label="Message"]') !== null);
  await new Promise((r) => setTimeout(r, 500));
  const typingFrom = tasks.length;
  const area = document.querySelector<HTMLTextAreaElement>('textarea[aria-label="Message"]')!;
  const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value")!.set!;
  for (let i = 0; i < 30; i++) {
    setter.call(area, `${area.value}x`);
    area.dispatchEvent(new Event("input", { bubbles: true }));
    await frame();
  }
  await frame();
  const typingLongest = longest(typingFrom);

  // Dragging a card 40 steps across the canvas.
  const card = document.querySelector<HTMLElement>('.react-flow__node[data-id="n5"]')!;
  const box = card.getBoundingClientRect();
  const at = (dx: number) => ({ clientX: box.x + 40 + dx, clientY: box.y + 20, bubbles: true, view: window, button: 0 });
  const dragFrom = tasks.length;
  card.dispatchEvent(new MouseEvent("mousedown", at(0)));
  for (let i = 1; i <= 40; i++) {
    window.dispatchEvent(new MouseEvent("mousemove", at(i * 6)));
    await frame();
  }
  window.dispatchEvent(new MouseEvent("mouseup", at(240)));
  await frame();
  const moved = callFlowTree.getState().nodes.find((n) => n.id === "n5")!.position.x !== nodes.find((n) => n.id === "n5")!.position.x;
  const dragLongest = longest(dragFrom);

  (window as unknown as { benchResult: unknown }).benchResult = {
    steps: STEPS,
    openUntilAllCardsMs: openMs,
    openLongestTaskMs: openLongest,
    typing30KeysLongestTaskMs: typingLongest,
    typingUnder50ms: typingLongest < 50,
    dragMoved: moved,
    dragLongestTaskMs: dragLongest,
    dragUnder50ms: dragLongest < 50,
  };
}

(window as unknown as { benchResult: Promise<unknown> }).benchResult = run().then(() => (window as unknown as { benchResult: unknown }).benchResult);
