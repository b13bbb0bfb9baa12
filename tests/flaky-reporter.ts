// Browser and desktop suites retry a failed case once. A case that passes
// only on its retry is still a fault to mend, so each one is printed as
// "flaky: …" at the end of the run, and scripts/run-tests repeats those
// lines in the summary of `make test`. A case that failed is printed as
// "failed case: …" with the first line of each try's error, so the last
// lines of a run's output name every failure, not only the last one.
import { relative } from "node:path";
import type { Reporter, TestCase } from "vitest/node";

const firstLine = (message: string | undefined) => message?.split("\n")[0] ?? "";

export default class FlakyReporter implements Reporter {
  private readonly flaky: string[] = [];
  private readonly failed: string[] = [];

  onTestCaseResult(testCase: TestCase) {
    const name = `${relative(process.cwd(), testCase.module.moduleId)} > ${testCase.fullName}`;
    const result = testCase.result();
    // A case keeps the errors of every try that failed.
    const errors = (result.errors ?? []).map((e) => firstLine(e.message));
    if (result.state === "failed") {
      this.failed.push(`${name}: ${errors.map((e, i) => `try ${i + 1}: ${e}`).join("; ") || "no error recorded"}`);
      return;
    }
    const diagnostic = testCase.diagnostic();
    if (!diagnostic?.flaky) return;
    this.flaky.push(`${name} (passed on retry ${diagnostic.retryCount}${errors[0] ? `; first failure: ${errors[0]}` : ""})`);
  }

  onTestRunEnd() {
    if (this.flaky.length > 0) {
      process.stdout.write(`\n${this.flaky.length} flaky case(s): failed, then passed on their retry\n`);
      for (const line of this.flaky) process.stdout.write(`flaky: ${line}\n`);
    }
    if (this.failed.length > 0) {
      process.stdout.write(`\n${this.failed.length} failed case(s)\n`);
      for (const line of this.failed) process.stdout.write(`failed case: ${line}\n`);
    }
  }
}
