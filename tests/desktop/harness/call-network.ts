import { execFile } from "node:child_process";
import { promisify } from "node:util";

const run = promisify(execFile);

/** The address the namespace's own veth pair gives the call's two ends. */
export const CALL_ADDRESS = "10.77.0.1";

/**
 * The shell's native leg left to find its own addresses gathers no loopback
 * candidates, so inside the test's own network namespace a veth pair gives
 * both ends an address that never leaves it. Refuses outside such a
 * namespace (scripts/in-netns).
 */
export async function callNetwork(): Promise<void> {
  if (process.env.QM_IN_NETNS !== "1") throw new Error("the call network is made only inside the test's own namespace (scripts/in-netns)");
  const { stdout } = await run("ip", ["-br", "addr"]);
  if (stdout.includes(CALL_ADDRESS)) return;
  await run("ip", ["link", "add", "qmcall0", "type", "veth", "peer", "name", "qmcall1"]);
  await run("ip", ["addr", "add", `${CALL_ADDRESS}/24`, "dev", "qmcall0"]);
  await run("ip", ["link", "set", "qmcall0", "up"]);
  await run("ip", ["link", "set", "qmcall1", "up"]);
}
