// Runs in the browser: a thread of 100 kept turns with Markdown answers, then
// an answer of 20,000 characters arriving in 1,000 pieces, one per frame, and
// another that is one table of 20,000 characters; prints the longest task
// while each streams.
import "../../app/app.css";
import { useMemo } from "react";
import { createRoot } from "react-dom/client";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { AskConversation } from "../../app/features/ask/components/AskConversation";
import { applyAskMessage, askStore, setAskSender, startTurn, threadEntries, useAskState, type AskThread } from "../../app/lib/ask";

const TURNS = 100;
const DELTAS = 1_000;

function thread(): AskThread {
  const messages = [];
  for (let i = 0; i < TURNS; i++) {
    messages.push({ seq: 2 * i + 1, role: "user", content: [{ type: "text", text: `Question ${i}: how many calls did we miss on day ${i}?` }] });
    const text = `On day **${i}** you missed ${i % 7} calls.\n\n| Caller | Time |\n| --- | --- |\n| Ann | 9:${10 + (i % 50)} |\n| Bob | 10:${10 + (i % 40)} |\n\n- Called back: ${i % 3}\n- Waiting: ${i % 2}\n\nSee [the report](https://example.test/${i}).`;
    messages.push({ seq: 2 * i + 2, role: "assistant", content: [{ type: "tool_use", name: "quillmere_search_calls" }, { type: "text", text }] });
  }
  return { messages, changes: [], toolTitles: {} };
}

const frame = () => new Promise<void>((r) => requestAnimationFrame(() => setTimeout(r, 0)));

function Bench({ stored }: { stored: AskThread }) {
  const live = useAskState((s) => s.live);
  const afterSeq = live?.afterSeq ?? null;
  const entries = useMemo(() => threadEntries(stored, afterSeq), [stored, afterSeq]);
  return (
    <div style={{ display: "flex", flexDirection: "column", width: 1200, height: 860 }}>
      <AskConversation entries={entries} live={live} threadId="th_bench" failure={null} composerDisabled={false} running={live?.status === "running"} onAsk={() => false} onStop={() => {}} />
    </div>
  );
}

/** A piece of about 20 characters: words, now and then a paragraph, a list or a table row. */
function piece(i: number): string {
  if (i % 50 === 49) return "\n\n| Col A | Col B |\n| --- | --- |\n";
  if (i % 50 > 45) return `| a${i} | b${i} |\n`.slice(0, 20);
  if (i % 25 === 24) return "\n\n- item one item  \n";
  return `word${String(i).padStart(4, "0")} more text `.slice(0, 20);
}

/** One table of about 20,000 characters, cut into pieces of 20. */
function tablePieces(): string[] {
  let text = "| Caller | Number | Time | Outcome |\n| --- | --- | :-: | --- |\n";
  for (let i = 0; text.length < 20_000; i++) text += `| Caller ${i} | +44 20 7946 ${String(i).padStart(4, "0")} | 9:${String(i % 60).padStart(2, "0")} | ${i % 3 ? "answered" : "**missed**"} |\n`;
  return text.match(/[\s\S]{1,20}/g)!;
}

/** Streams one answer, a piece a frame; its time and the longest task meanwhile. */
async function stream(tasks: number[], question: string, pieces: string[]) {
  startTurn("th_bench", question, 2 * TURNS);
  applyAskMessage({ type: "ask_started", thread_id: "th_bench", title: "Bench" });
  const from = tasks.length;
  const s0 = performance.now();
  let chars = 0;
  for (const text of pieces) {
    chars += text.length;
    applyAskMessage({ type: "ask_delta", thread_id: "th_bench", text });
    await frame();
  }
  applyAskMessage({ type: "ask_done", thread_id: "th_bench", stop_reason: "end_turn" });
  await frame();
  const ms = Math.round(performance.now() - s0);
  const during = tasks.slice(from);
  return { chars, ms, longest: Math.round(Math.max(0, ...during)), over50: during.filter((t) => t > 50).map(Math.round), shown: askStore.getState().live?.answer.text.length ?? 0 };
}

async function run() {
  const tasks: number[] = [];
  new PerformanceObserver((list) => list.getEntries().forEach((e) => tasks.push(e.duration))).observe({ type: "longtask", buffered: false });
  const stored = thread();
  const client = new QueryClient();
  const root = createRoot(document.getElementById("root")!);
  const t0 = performance.now();
  root.render(
    <QueryClientProvider client={client}>
      <Bench stored={stored} />
    </QueryClientProvider>,
  );
  while (document.querySelectorAll("[data-answer]").length < TURNS) await frame();
  const mountMs = Math.round(performance.now() - t0);
  await new Promise((r) => setTimeout(r, 500));

  setAskSender({ send: () => true, stop: () => true });
  const plain = await stream(tasks, "Tell me everything", Array.from({ length: DELTAS }, (_, i) => piece(i)));
  await new Promise((r) => setTimeout(r, 500));
  const table = await stream(tasks, "List every call", tablePieces());

  (window as unknown as { benchResult: unknown }).benchResult = {
    turns: TURNS,
    deltas: DELTAS,
    characters: plain.chars,
    answerLength: plain.shown,
    mountMs,
    streamMs: plain.ms,
    streamLongestTaskMs: plain.longest,
    streamTasksOver50ms: plain.over50,
    tableCharacters: table.chars,
    tableAnswerLength: table.shown,
    tableStreamMs: table.ms,
    tableLongestTaskMs: table.longest,
    tableTasksOver50ms: table.over50,
    streamUnder50ms: plain.longest < 50 && table.longest < 50,
  };
}

(window as unknown as { benchResult: Promise<unknown> }).benchResult = run().then(() => (window as unknown as { benchResult: unknown }).benchResult);
