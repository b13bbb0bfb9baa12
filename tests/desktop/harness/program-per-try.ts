import { afterAll, beforeAll, beforeEach } from "vitest";
import type { CallProgram } from "./call-program";

/**
 * One program for a test file's cases: started before the first case, and
 * started afresh before a case's retry. A case that failed may have left the
 * program mid-call or its pages stuck, and a retry on that program only
 * fails again for the same reason. `started` hands each new program to the
 * file. Kept out of the harness's index: the benchmarks use the harness
 * outside the test runner.
 */
export function callProgramPerTry(start: () => Promise<CallProgram>, started: (calls: CallProgram) => void): void {
  let current: CallProgram | undefined;
  const begin = async () => {
    current = await start();
    started(current);
  };
  beforeAll(begin);
  beforeEach(async ({ task }) => {
    if ((task.result?.retryCount ?? 0) === 0) return;
    console.warn(`${task.name}: retried on a program started afresh`);
    await current?.stop();
    current = undefined;
    await begin();
  });
  afterAll(async () => {
    await current?.stop();
  });
}
