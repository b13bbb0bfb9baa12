// Chromium with fake media devices against the built pages and the
// stand-in service whose call backends are real WebRTC peers. Everything
// listens on 127.0.0.1 inside the network namespace the suite runs in.
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { chromium, type Browser, type BrowserContext, type ConsoleMessage, type Page } from "playwright-core";
import { loadFixtures } from "../fake-service/fixtures.mjs";
import { startFakeService, type FakeService } from "../fake-service/server.mjs";
import { buildPages, freePort, serveSite, type StaticSite } from "../e2e/boot/harness";
import { serveSharedPages } from "../e2e/support/sharedPages";

const DEMO = { email: "demo@quillmere.test", password: "demo-password" };
const TOKEN_KEY = "quillmere-auth-token";

/** Build settings of the calls' pages. */
export const CALL_PAGES_ENV: Record<string, string> = {
  VITE_TELEMETRY_TOKEN: "test-ingest-token",
  VITE_TELEMETRY_DATASET: "prod",
  // Debug records too, so the check that nothing secret is logged sees everything.
  VITE_LOG_LEVEL: "debug",
  // No STUN server is reachable here; a loopback one keeps ICE local.
  VITE_FALLBACK_STUN_URL: "stun:127.0.0.1:3479",
};

export const CHROMIUM_CALL_FLAGS = [
  "--use-fake-device-for-media-stream",
  "--use-fake-ui-for-media-stream",
  "--autoplay-policy=no-user-gesture-required",
  "--allow-loopback-in-peer-connection",
];

export interface CallWorld {
  /** The service's live fixtures (dark mode and areas read them). */
  fixtures: any;
  site: StaticSite;
  service: FakeService;
  browser: Browser;
  buildDir: string;
}

export async function startCallWorld({ fixtures = loadFixtures() }: { fixtures?: any } = {}): Promise<CallWorld> {
  const [sitePort, servicePort] = [await freePort(), await freePort()];
  // The run's shared build (see pagesSetup.ts), or pages of this world's own.
  let buildDir = "";
  const site = (await serveSharedPages(sitePort, `http://127.0.0.1:${servicePort}`)) ?? (await buildOwnPages());
  async function buildOwnPages() {
    mkdirSync(resolve("out"), { recursive: true });
    buildDir = mkdtempSync(join(resolve("out"), "calls-build-"));
    await buildPages(buildDir, { ...CALL_PAGES_ENV, VITE_API_BASE_URL: `http://127.0.0.1:${servicePort}`, VITE_TELEMETRY_ENDPOINT: `http://127.0.0.1:${sitePort}` });
    return serveSite(join(buildDir, "client"), sitePort);
  }
  const service = await startFakeService({ port: servicePort, fixtures });
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run", ...CHROMIUM_CALL_FLAGS],
  });
  return { fixtures, site, service, browser, buildDir };
}

export async function stopCallWorld(world: CallWorld | undefined): Promise<void> {
  if (!world) return;
  await world.browser.close();
  await world.service.close();
  await world.site.close();
  if (world.buildDir) rmSync(world.buildDir, { recursive: true, force: true });
}

export async function control(world: CallWorld, path: string, body?: unknown): Promise<any> {
  const response = await fetch(`${world.service.url}/__control/${path}`, {
    method: body === undefined ? "GET" : "POST",
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
  return response.json();
}

export async function waitFor<T>(what: string, check: () => Promise<T | null | undefined | false> | T | null | undefined | false, limitMs = 15_000): Promise<T> {
  const until = Date.now() + limitMs;
  for (;;) {
    const value = await check();
    if (value) return value as T;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

export interface HomePage {
  page: Page;
  context: BrowserContext;
  console: string[];
}

/** The home, signed in, its page socket authenticated; getUserMedia streams are kept for inspection. */
export interface HomeOptions {
  dark?: boolean;
  width?: number;
  height?: number;
  /** Another browser of the suite (one launched with other media flags). */
  browser?: Browser;
  /** Grant the microphone up front (the default); false leaves it to the browser's own answer. */
  grantMicrophone?: boolean;
  /** Who signs in: the demo owner unless told. */
  account?: { email: string; password: string };
}

export async function openHome(world: CallWorld, { dark = false, width, height, browser = world.browser, grantMicrophone = true, account = DEMO }: HomeOptions = {}): Promise<HomePage> {
  // Dark mode is a flag of the runtime configuration.
  for (const name of ["runtimeConfigHandler", "publicHandler"]) {
    const config = world.fixtures?.answers?.[name]?.config;
    if (config) config.enable_dark_mode_web = dark ? true : undefined;
  }
  const context = await browser.newContext({
    permissions: grantMicrophone ? ["microphone"] : [],
    colorScheme: dark ? "dark" : "light",
    locale: "en-US",
    ...(width && height ? { viewport: { width, height } } : {}),
  });
  await context.route(/^(?!http:\/\/127\.0\.0\.1[:/]|ws:\/\/127\.0\.0\.1[:/])/, (route) => route.abort());
  const page = await context.newPage();
  const console: string[] = [];
  page.on("console", (message: ConsoleMessage) => console.push(message.text()));
  const answer = await fetch(`${world.service.url}/auth/login-with-password`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(account),
  }).then((r) => r.json());
  await page.addInitScript(
    ([key, token]) => {
      localStorage.setItem(key!, token!);
      const w = window as unknown as { __micStreams: MediaStream[] };
      w.__micStreams = [];
      const original = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
      navigator.mediaDevices.getUserMedia = async (constraints) => {
        const stream = await original(constraints);
        w.__micStreams.push(stream);
        return stream;
      };
    },
    [TOKEN_KEY, answer.data.token as string],
  );
  type Connection = { number: number; authenticated: boolean; origin: string | null };
  const known = new Set(((await control(world, "ws/connections")).connections as Connection[]).map((c) => c.number));
  await page.goto(`${world.site.url}/`);
  if (dark) await page.waitForSelector("html[data-mode=dark]");
  await waitFor("the page socket", async () => {
    const { connections } = (await control(world, "ws/connections")) as { connections: Connection[] };
    return connections.some((c) => c.authenticated && c.origin && !known.has(c.number));
    // A loaded machine takes a while to boot the pages and sign the socket in.
  }, 45_000);
  if (dark) await page.waitForSelector("html[data-mode=dark]");
  return { page, context, console };
}

let ringCount = 0;

/** Pushes a ring on the page socket whose node is the stand-in's call node. */
export async function pushRing(world: CallWorld, fields: Record<string, unknown> = {}): Promise<string> {
  const ringId = `ring-${Date.now().toString(36)}-${++ringCount}`;
  await control(world, "ws/push", {
    message: {
      type: "incoming_ring",
      ring_id: ringId,
      caller_name: "Ada Caller",
      caller_number: "+15550001111",
      external_url: world.service.callNodeUrl,
      ...fields,
    },
  });
  return ringId;
}

/** The call the stand-in ran for a ring, or the latest call. */
export async function standInCall(world: CallWorld, ringId?: string): Promise<any> {
  const { calls } = await control(world, "calls");
  const mine = ringId ? calls.filter((c: { ring_id: string | null }) => c.ring_id === ringId) : calls;
  return mine.at(-1) ?? null;
}

/** RMS and the loudest frequency of what the page's call audio element plays, over `ms`. */
export function measurePlayback(page: Page, ms = 600): Promise<{ rms: number; peakHz: number } | null> {
  return page.evaluate(async (duration) => {
    const element = document.querySelector("audio[data-call-audio]") as HTMLAudioElement | null;
    const stream = element?.srcObject as MediaStream | null;
    if (!stream) return null;
    const audio = new AudioContext();
    await audio.resume();
    const analyser = audio.createAnalyser();
    analyser.fftSize = 4096;
    audio.createMediaStreamSource(stream).connect(analyser);
    const wave = new Float32Array(analyser.fftSize);
    const bins = new Float32Array(analyser.frequencyBinCount);
    let rms = 0;
    let peakHz = 0;
    const until = performance.now() + duration;
    while (performance.now() < until) {
      await new Promise((r) => setTimeout(r, 50));
      analyser.getFloatTimeDomainData(wave);
      let sum = 0;
      for (const v of wave) sum += v * v;
      const now = Math.sqrt(sum / wave.length);
      if (now > rms) {
        rms = now;
        analyser.getFloatFrequencyData(bins);
        let best = 0;
        for (let i = 1; i < bins.length; i++) if (bins[i]! > bins[best]!) best = i;
        peakHz = (best * audio.sampleRate) / analyser.fftSize;
      }
    }
    await audio.close();
    return { rms, peakHz };
  }, ms);
}

/** Whether every microphone stream the page opened has ended. */
export function micTracksEnded(page: Page): Promise<{ opened: number; live: number }> {
  return page.evaluate(() => {
    const streams = (window as unknown as { __micStreams: MediaStream[] }).__micStreams;
    const tracks = streams.flatMap((s) => s.getTracks());
    return { opened: tracks.length, live: tracks.filter((t) => t.readyState !== "ended").length };
  });
}
