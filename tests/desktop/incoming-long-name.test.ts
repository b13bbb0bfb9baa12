// A ring whose caller has a long name, on the main window's own incoming
// screen in the real program's web engine: the name is cut at its end, with
// its first letters on screen, as the toast does. Measured in the page through
// the web engine's inspector, so nothing waits for a settled picture.
import { afterAll, beforeAll, expect, it } from "vitest";
import {
  controlApi,
  findWindow,
  isMapped,
  lastConnection,
  launchProgram,
  pagesConnection,
  screenshot,
  signedInHome,
  startStandIn,
  waitFor,
  type ControlApi,
  type PrivateHome,
  type RunningProgram,
  type StandIn,
} from "./harness";
import { evaluateInPage, freePort, inspectorEnv } from "./harness/inspector";

const MAIN_PAGE = "quillmere://localhost/";
const TOAST_PAGE = "incoming-call";
const LONG_NAME = "Maximilian Bartholomew Fitzgerald-Worthington";

let service: StandIn;
let control: ControlApi;
let home: PrivateHome;
let program: RunningProgram;
let inspector: number;
// The last socket connection before the program started: the sign-in run
// that made the home had sockets of its own.
let before: number;

beforeAll(async () => {
  service = await startStandIn();
  control = controlApi(service.url);
  ({ home } = await signedInHome(control));
  inspector = await freePort();
  const signedIn = home;
  home = { ...signedIn, env: () => ({ ...signedIn.env(), ...inspectorEnv(inspector) }) };
  before = lastConnection(await control.socketFrames());
  program = launchProgram(home);
  const main = await waitFor(() => findWindow("Quillmere"), "the main window");
  await waitFor(() => isMapped(main), "the main window to be shown");
});

afterAll(async () => {
  await program?.kill();
  await service?.stop();
  home?.remove();
});

interface TitleBox {
  text: string;
  boxLeft: number;
  firstLeft: number;
  cut: boolean;
  ellipsis: boolean;
}

// Where the title's box starts, where its first letter is drawn, and whether
// the text is cut with an ellipsis; null until the screen has come in (no
// transition or animation running).
const MEASURE_TITLE = `(() => {
  if (document.getAnimations().some((a) => a.playState === "running")) return null;
  const title = document.querySelector('[data-incoming="full"] h2');
  const text = title && title.firstChild;
  if (!text || text.nodeType !== Node.TEXT_NODE) return null;
  const first = document.createRange();
  first.setStart(text, 0);
  first.setEnd(text, 1);
  return {
    text: title.textContent,
    boxLeft: title.getBoundingClientRect().left,
    firstLeft: first.getBoundingClientRect().left,
    cut: title.scrollWidth > title.clientWidth,
    ellipsis: getComputedStyle(title).textOverflow === "ellipsis",
  };
})()`;

it("cuts a long caller name at its end on the main window's incoming screen", async () => {
  // The pages' own socket of this run, signed in, asks for the history
  // first: a ring pushed from then on reaches the pages. (The sign-in run's
  // pages may have polled too, on a socket long gone; a ring pushed then
  // reaches no page.)
  await waitFor(
    async () => pagesConnection(await control.socketFrames(), before),
    "the pages' socket to sign in",
    { timeoutMs: 90_000 },
  );
  await control.push({ type: "incoming_ring", ring_id: "ring-long-name", caller_name: LONG_NAME, caller_number: "+15550100201", external_url: service.callNodeUrl });
  await waitFor(
    async () => (await control.ringOps()).some((op) => op.type === "ack_ring" && op.ring_id === "ring-long-name"),
    "the pages to take the ring up",
    { timeoutMs: 60_000 },
  );
  const title = await waitFor(
    () => evaluateInPage<TitleBox | null>(inspector, MAIN_PAGE, TOAST_PAGE, MEASURE_TITLE).catch(() => null),
    "the incoming screen with the caller's name, settled",
    { timeoutMs: 60_000, intervalMs: 1_000 },
  );
  await screenshot((await findWindow("Quillmere"))!, "incoming-long-name");
  expect(title.text).toBe(LONG_NAME);
  expect(title.cut).toBe(true);
  expect(title.ellipsis).toBe(true);
  // Its first letter inside the box: centred, the cut line would start
  // before it.
  expect(title.firstLeft).toBeGreaterThanOrEqual(title.boxLeft - 0.5);
  await control.push({ type: "ring_canceled", ring_id: "ring-long-name" });
});
