import { describe, expect, it } from "vitest";
import { consoleMethodFor, formatConsoleArgs } from "./consoleFormat";

const CYAN = "\u001b[36m";
const DIM = "\u001b[2m";
const RESET = "\u001b[0m";

describe("console form", () => {
  it("prints the module padded, the message and simple fields as key=value", () => {
    const args = formatConsoleArgs("ws", "Connecting", {
      module: "ws",
      level: 30,
      time: 1,
      msg: "x",
      url: "wss://h/ws",
      attempt: 2,
      resume: false,
      empty: "",
      spaced: "a b",
      eq: "a=b",
      quoted: 'say "hi"',
      missing: undefined,
      err: new TypeError("bad"),
    });
    expect(args).toEqual([
      `[web_client] ${CYAN}[ws]                ${RESET} Connecting ${DIM}url=wss://h/ws attempt=2 resume=false empty="" spaced="a b" eq="a=b" quoted="say \\"hi\\"" err=TypeError: bad${RESET}`,
    ]);
  });

  it("passes nested objects as a second argument", () => {
    const args = formatConsoleArgs("HistorySync/conn", "Frame", { summary: { changes: 3 }, seq: 4 });
    expect(args).toEqual([`[web_client] ${CYAN}[HistorySync/conn]  ${RESET} Frame ${DIM}seq=4${RESET}`, { summary: { changes: 3 } }]);
  });

  it("appends nested objects as JSON when the line holds a '%'", () => {
    const args = formatConsoleArgs("ui", "100% done", { detail: { a: 1 } });
    expect(args).toEqual([`[web_client] ${CYAN}[ui]                ${RESET} 100% done {"detail":{"a":1}}`]);
  });

  it.each([
    ["trace", "debug"],
    ["debug", "debug"],
    ["info", "info"],
    ["warn", "warn"],
    ["error", "error"],
    ["fatal", "error"],
  ])("writes %s through console.%s", (level, method) => {
    expect(consoleMethodFor(level)).toBe(method);
  });
});
