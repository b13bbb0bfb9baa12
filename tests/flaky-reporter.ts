// Browser and desktop suites retry a failed case once. A case that passes
// only on its retry is still a fault to mend, so each one is printed as
// "flaky: …" at the end of the run, and scripts/run-tests repeats those
// lines in the summary of `make test`.
import { relative } from "node:path";
import type { Reporter, TestCase } from "vitest/node";

export default class FlakyReporter implements Reporter {
  private readonly flaky: string[] = [];

  onTestCaseResult(testCase: TestCase) {
    const diagnostic = testCase.diagnostic();
    if (!diagnostic?.flaky) return;
    // A case that passed on its retry keeps the errors of the tries that failed.
    const first = testCase.result().errors?.[0]?.message?.split("\n")[0];
    this.flaky.push(
      `${relative(process.cwd(), testCase.module.moduleId)} > ${testCase.fullName} (passed on retry ${diagnostic.retryCount}${first ? `; first failure: ${first}` : ""})`,
    );
  }

  onTestRunEnd() {
    if (this.flaky.length === 0) return;
    process.stdout.write(`\n${this.flaky.length} flaky case(s): failed, then passed on their retry\n`);
    for (const line of this.flaky) process.stdout.write(`flaky: ${line}\n`);
  }
}
