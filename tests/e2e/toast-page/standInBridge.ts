import type { Page } from "playwright-core";

// What the stand-in answers for one command: a value, a refusal, or nothing
// until the test settles it.
export type Answer = { value: unknown } | { error: string } | "pending";

export type Call = { cmd: string; args: unknown };

declare global {
  interface Window {
    __standIn: {
      calls: Call[];
      answers: Record<string, Answer>;
      pending: Array<{ cmd: string; resolve: (v: unknown) => void; reject: (e: unknown) => void }>;
      emit: (event: string, payload: unknown) => void;
      settle: (index: number, outcome: Answer) => void;
    };
  }
}

// Installs a small page object shaped like the shell's (core.invoke and
// event.listen, handlers receiving { event, id, payload }) before the page's
// own script runs. Every invoke is recorded, listen included.
export async function installStandInBridge(page: Page, answers: Record<string, Answer>): Promise<void> {
  await page.addInitScript((initial: Record<string, Answer>) => {
    const listeners: Array<{ event: string; handler: (e: unknown) => void; id: number }> = [];
    const standIn: Window["__standIn"] = {
      calls: [],
      answers: initial,
      pending: [],
      emit(event, payload) {
        for (const l of listeners) if (l.event === event) l.handler({ event, id: l.id, payload });
      },
      settle(index, outcome) {
        const waiting = standIn.pending[index];
        if (outcome !== "pending" && "error" in outcome) waiting.reject(outcome.error);
        else if (outcome !== "pending") waiting.resolve(outcome.value);
      },
    };
    function invoke(cmd: string, args?: unknown): Promise<unknown> {
      standIn.calls.push({ cmd, args: args === undefined ? {} : args });
      const answer = standIn.answers[cmd] ?? { value: null };
      return new Promise((resolve, reject) => {
        if (answer === "pending") standIn.pending.push({ cmd, resolve, reject });
        else if ("error" in answer) reject(answer.error);
        else resolve(answer.value);
      });
    }
    Object.defineProperty(window, "__standIn", { value: standIn });
    Object.defineProperty(window, "__QUILLMERE__", {
      value: {
        core: { invoke },
        event: {
          listen(event: string, handler: (e: unknown) => void) {
            return invoke("plugin:event|listen", { event }).then(() => {
              const id = listeners.length + 1;
              listeners.push({ event, handler, id });
              return () => Promise.resolve();
            });
          },
        },
      },
    });
  }, answers);
}

export function calls(page: Page): Promise<Call[]> {
  return page.evaluate(() => window.__standIn.calls);
}

export function commandCalls(page: Page): Promise<Call[]> {
  return page.evaluate(() => window.__standIn.calls.filter((c) => !c.cmd.startsWith("plugin:")));
}

export function emit(page: Page, event: string, payload: unknown): Promise<void> {
  return page.evaluate(([e, p]) => window.__standIn.emit(e as string, p), [event, payload] as const);
}

export function setAnswer(page: Page, cmd: string, answer: Answer): Promise<void> {
  return page.evaluate(([c, a]) => {
    window.__standIn.answers[c as string] = a as Answer;
  }, [cmd, answer] as const);
}

export function settle(page: Page, index: number, outcome: Answer): Promise<void> {
  return page.evaluate(([i, o]) => window.__standIn.settle(i as number, o as Answer), [index, outcome] as const);
}
