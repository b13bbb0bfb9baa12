// The stand-in's assistant: threads kept per team, answers streamed over the
// page socket as "ask_*" messages, and proposed changes applied or discarded.
// Controls shape the next answer (text, a change, a failure, a hold after the
// first piece of text) and settle a change as another page would.

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];

export const STOP_MARKER = "(Stopped before finishing.)";

// The answer given when no script says otherwise: every kind of Markdown the
// screen must show, and links and markup it must keep inert.
export const DEFAULT_ANSWER = [
  "Here is what happened today.",
  "",
  "| Caller | Time | Outcome |",
  "| --- | --- | --- |",
  "| Ann Lee | 9:12 | Missed |",
  "| Bob Stone | 10:40 | Answered |",
  "",
  "See [the report](https://reports.example.test/today), [plain page](http://plain.example.test/), [run me](javascript:alert(1)) and [settings](/settings).",
  "",
  '<script>window.__askScript = true</script><img src="http://127.0.0.1:9/x.png" onerror="window.__askImage = true">',
  "",
  "![Chart of calls](http://127.0.0.1:9/chart.png)",
].join("\n");

const DO_WORDS = /^(draft|add|create|send|summarise|summarize|change|set|make)\b/i;

/** @param {{ fixtures: any, push: (m: any) => void, now: () => Date, timers?: { setTimeout: typeof setTimeout, clearTimeout: typeof clearTimeout } }} deps */
export function createAskArea({ fixtures, now = () => new Date(), timers = { setTimeout, clearTimeout } }) {
  let threads = new Map();
  let changes = new Map();
  let script = {};
  let held = null;
  let running = null;
  let ids = 0;

  const allowed = () => {
    const user = fixtures.account?.user;
    return !!user && (user.is_admin === true || user.is_owner === true);
  };
  const refused = () => fail(403, "Ask is off for this workspace, or the caller is not an admin", "forbidden");

  function seed() {
    threads = new Map();
    changes = new Map();
    script = {};
    held = null;
    running = null;
    for (const t of fixtures.askThreads ?? []) {
      const days = Math.floor(t.updatedHoursAgo / 24);
      const messages = [
        { seq: 1, role: "user", content: [{ type: "text", text: t.question }] },
        { seq: 2, role: "assistant", content: [{ type: "tool_use", name: "quillmere_search_calls" }, { type: "text", text: t.answer }] },
      ];
      const thread = { id: t.id, title: t.title, updatedAt: null, age: { days, minutes: t.updatedHoursAgo % 24 }, messages, changeIds: [] };
      if (t.change) {
        changes.set(t.change.id, { ...t.change, error: null });
        thread.changeIds.push(t.change.id);
        messages.push({ seq: 3, role: "user", content: [{ type: "tool_result", content: JSON.stringify({ status: "proposed", changeId: t.change.id }) }] });
      }
      threads.set(t.id, thread);
    }
  }
  seed();

  // A seeded thread keeps the calendar day its age gives it, counted from
  // the day it is read, whatever the time of day and however long the run
  // has lasted: a thread of today minutes before now but never before
  // today's midnight, an older one at noon of its day.
  function updatedAtOf(thread) {
    if (!thread.age) return thread.updatedAt;
    const at = now();
    const midnight = new Date(at);
    midnight.setHours(0, 0, 0, 0);
    if (thread.age.days === 0) return new Date(Math.max(midnight.getTime(), at.getTime() - thread.age.minutes * 60_000)).toISOString();
    const day = new Date(midnight);
    day.setDate(day.getDate() - thread.age.days);
    day.setHours(12);
    return day.toISOString();
  }

  const threadBody = (thread) => ({
    messages: thread.messages,
    changes: thread.changeIds.map((id) => changes.get(id)).filter(Boolean),
    toolTitles: { quillmere_search_calls: "Searched calls", quillmere_create_contact: "Create contact" },
  });

  function settle(id, status) {
    const change = changes.get(id);
    if (!change) return fail(404, "Change not found", "not_found");
    if (change.status !== "proposed") return fail(400, `This change was already ${change.status}.`, "already_settled");
    change.status = status;
    return ok({ ...change });
  }

  const handlers = {
    listAskThreads() {
      if (!allowed()) return refused();
      const list = [...threads.values()]
        .map((thread) => ({ id: thread.id, title: thread.title, updatedAt: updatedAtOf(thread) }))
        .sort((a, b) => Date.parse(b.updatedAt) - Date.parse(a.updatedAt));
      return ok({ threads: list });
    },
    getAskThread({ params }) {
      if (!allowed()) return refused();
      const thread = threads.get(params.thread_id);
      return thread ? ok(threadBody(thread)) : fail(404, "Thread not found", "not_found");
    },
    applyAskChange({ params }) {
      return allowed() ? settle(params.change_id, "applied") : refused();
    },
    discardAskChange({ params }) {
      return allowed() ? settle(params.change_id, "discarded") : refused();
    },
  };

  /** Streams one answer to the asking page, storing it as it goes. */
  function answer(frame, send) {
    // A page asks again only after it lost the socket mid-answer: that answer
    // was abandoned with the connection, as the service drops it.
    if (running) finish();
    const text = typeof frame.text === "string" ? frame.text : "";
    let thread = typeof frame.thread_id === "string" ? threads.get(frame.thread_id) : null;
    if (typeof frame.thread_id === "string" && !thread) {
      send({ type: "ask_failed", thread_id: frame.thread_id, message: "This conversation isn't available." });
      return;
    }
    if (!thread) {
      thread = { id: `th_new_${++ids}`, title: text.slice(0, 60) || "New chat", updatedAt: now().toISOString(), messages: [], changeIds: [] };
      threads.set(thread.id, thread);
    }
    const shape = script;
    script = {};
    const seq = () => (thread.messages.at(-1)?.seq ?? 0) + 1;
    thread.messages.push({ seq: seq(), role: "user", content: [{ type: "text", text }] });
    thread.updatedAt = now().toISOString();
    thread.age = null;
    const reply = { seq: seq(), role: "assistant", content: [{ type: "tool_use", name: "quillmere_search_calls" }] };
    thread.messages.push(reply);
    const threadId = thread.id;
    const body = typeof shape.text === "string" ? shape.text : DEFAULT_ANSWER;
    const chunks = body.match(/[\s\S]{1,24}/g) ?? [];
    const wantsChange = shape.change === true || (shape.change !== false && DO_WORDS.test(text.trim()));
    const steps = [
      () => send({ type: "ask_started", thread_id: threadId, title: thread.title }),
      () => send({ type: "ask_trail", thread_id: threadId, tool: "quillmere_search_calls", label: "Searching calls", done: false }),
      () => send({ type: "ask_trail", thread_id: threadId, tool: "quillmere_search_calls", label: "Searched calls", done: true }),
    ];
    if (shape.fail) {
      steps.push(() => {
        thread.messages.pop();
        finish();
        send({ type: "ask_failed", thread_id: threadId, message: typeof shape.fail === "string" ? shape.fail : "The assistant couldn't answer that." });
      });
    } else {
      chunks.forEach((chunk, i) => {
        steps.push(() => {
          appendText(reply, chunk);
          send({ type: "ask_delta", thread_id: threadId, text: chunk });
        });
        if (i === 0 && shape.hold) steps.push("hold");
      });
      if (wantsChange) {
        steps.push(() => {
          const change = { id: `ch_${++ids}`, tool: "quillmere_create_contact", args: { full_name: "Ann Lee", phone_number: "+14155550123", note: "" }, status: "proposed", error: null };
          changes.set(change.id, change);
          thread.changeIds.push(change.id);
          thread.messages.push({ seq: seq(), role: "user", content: [{ type: "tool_result", content: JSON.stringify({ status: "proposed", changeId: change.id }) }] });
          send({ type: "ask_change", thread_id: threadId, change: { id: change.id, title: "Create contact", args: change.args, status: "proposed" } });
        });
      }
      steps.push(() => {
        finish();
        send({ type: "ask_done", thread_id: threadId, stop_reason: "end_turn" });
      });
    }
    running = { thread, reply, steps, timer: null, send };
    const next = () => {
      if (!running || running.thread !== thread) return;
      const step = running.steps.shift();
      if (step === undefined) return;
      if (step === "hold") {
        held = next;
        return;
      }
      step();
      if (running?.thread === thread) running.timer = timers.setTimeout(next, 15);
    };
    next();
  }

  function appendText(reply, chunk) {
    const last = reply.content.at(-1);
    if (last?.type === "text") last.text += chunk;
    else reply.content.push({ type: "text", text: chunk });
  }

  function finish() {
    if (running?.timer) timers.clearTimeout(running.timer);
    running = null;
    held = null;
  }

  function stop() {
    if (!running) return;
    const { thread, reply, send } = running;
    finish();
    reply.content.push({ type: "text", text: STOP_MARKER });
    send({ type: "ask_done", thread_id: thread.id, stop_reason: "stopped" });
  }

  return {
    handlers,
    // Frames from the page socket this area takes.
    frame(frame, context) {
      if (frame?.type === "ask_send") {
        if (!allowed()) context.send({ type: "ask_failed", thread_id: frame.thread_id ?? null, message: "Ask is off for this workspace." });
        else answer(frame, context.send);
        return true;
      }
      if (frame?.type === "ask_stop") {
        stop();
        return true;
      }
      return false;
    },
    control: {
      // {text?, change?, fail?, hold?}: how the next answer goes.
      "POST ask/script": (body) => {
        script = { ...(body ?? {}) };
        return [200, { script }];
      },
      // Lets a held answer go on after its first piece of text.
      "POST ask/release": () => {
        const go = held;
        held = null;
        if (go) go();
        return [200, { released: !!go }];
      },
      // {id, status, error?}: a change settled on another page.
      "POST ask/change": (body) => {
        const change = changes.get(body?.id);
        if (!change) return [404, { error: "no such change" }];
        change.status = body.status;
        change.error = body.error ?? null;
        return [200, { change }];
      },
      "GET ask/threads": () => [200, { threads: [...threads.values()].map((t) => ({ ...threadBody(t), id: t.id, title: t.title })) }],
    },
    reset: seed,
  };
}
