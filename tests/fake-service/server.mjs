#!/usr/bin/env node
// The local stand-in of the service: the REST routes of the operation table
// with fixture data, a request log and a loopback control API, and beside it
// a call node on a port of its own. Started as a program it prints
// {"port", "url", "callNodeUrl"} as one JSON line on stdout.
//
//   node tests/fake-service/server.mjs [--port N] [--call-node-port N] [--fixtures file.json]
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { ringAnswer, startCallNode } from "./call-node.mjs";
import { createCallRunner } from "./calls/call-runner.mjs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { createControl } from "./control.mjs";
import { loadFixtures } from "./fixtures.mjs";
import { attachPageSocket } from "./page-socket.mjs";
import { createRest } from "./rest.mjs";
import { createState } from "./state.mjs";
import { serviceClock, startAreas } from "./areas.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const readJson = (path) => JSON.parse(readFileSync(path, "utf8"));

const CORS_HEADERS = {
  "Access-Control-Allow-Methods": "GET, POST, PUT, PATCH, DELETE",
  "Access-Control-Allow-Headers": "Accept, Authorization, Content-Type, X-App-Version",
  "Access-Control-Max-Age": "600",
};

/**
 * Starts the service on 127.0.0.1. `port` 0 (the default) takes a free one,
 * as does `callNodePort` for the call node; `timers` lets tests run delays
 * on a clock of their own.
 */
export async function startFakeService({
  port = 0,
  callNodePort = 0,
  fixtures = loadFixtures(),
  routes = readJson(join(here, "routes.generated.json")),
  timers = { setTimeout, clearTimeout },
} = {}) {
  const state = createState();
  let socket = null;
  let ownUrl = "http://127.0.0.1";
  const areas = startAreas({
    fixtures,
    push: (message, audience) => socket?.push(message, audience),
    revokeToken: (token) => socket?.closeToken(token),
    now: () => new Date(),
    url: () => ownUrl,
    ...serviceClock(),
  });
  const rest = createRest({ routes: [...routes, ...areas.routes], fixtures, state, timers, handlers: areas.handlers, observers: areas.observers });
  let callNode = null;
  const sockets = { service: () => socket, node: () => callNode?.socket };
  const calls = createCallRunner({
    ringAnswer: (ringId) => ringAnswer(state, ringId),
    endRing: (ringId) => state.ringStatuses.set(ringId, { status: "ended", httpStatus: 200 }),
    dropSession: (endpoint, session, options) => sockets[endpoint]?.()?.dropSession(session, options),
  });
  const control = createControl({ state, socket: () => socket, calls, areas });

  const server = createServer((req, res) => {
    const url = new URL(req.url ?? "/", "http://127.0.0.1");
    const file = req.method === "GET" ? areas.files[url.pathname] : undefined;
    if (file) return file(req, res);
    const prefixed = areas.prefixed(url.pathname);
    if (prefixed) {
      prefixed(req, res, url).catch((error) => {
        if (!res.headersSent) res.writeHead(500);
        res.end();
        console.error("fake service area failed:", error?.message ?? error);
      });
      return;
    }
    const handle = url.pathname.startsWith("/__control/") ? control : rest;
    if (handle === rest) {
      const origin = req.headers.origin;
      if (origin) {
        res.setHeader("Access-Control-Allow-Origin", origin);
        res.setHeader("Vary", "Origin");
      }
      if (req.method === "OPTIONS") {
        res.writeHead(204, CORS_HEADERS);
        res.end();
        return;
      }
    }
    handle(req, res, url).catch((error) => {
      if (!res.headersSent) res.writeHead(500, { "Content-Type": "application/json" });
      res.end(JSON.stringify({ success: false, message: "Internal server error" }));
      console.error("fake service handler failed:", error?.message ?? error);
    });
  });

  // The real-time socket at "/ws" accepts the tokens this service issued, as the user they were issued to.
  const checkToken = (token) => state.tokens.get(token) ?? null;
  socket = attachPageSocket(server, {
    checkToken,
    fixtures,
    seeds: areas.seeds,
    firstSyncFor: areas.firstSyncFor,
    profilePatch: () => state.profilePatch,
    onFrame: (frame, context) => calls.handle("service", frame, context) || areas.frame(frame, context),
  });
  // Upgrades for any other path are refused instead of left hanging.
  server.on("upgrade", (request, stream) => {
    const path = new URL(request.url ?? "/", "http://127.0.0.1").pathname;
    if (path !== "/ws") stream.destroy();
  });

  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", resolve);
  });
  const actualPort = server.address().port;
  ownUrl = `http://127.0.0.1:${actualPort}`;
  callNode = await startCallNode({
    state,
    port: callNodePort,
    checkToken,
    onFrame: (frame, context) => calls.handle("node", frame, context),
  });
  return {
    port: actualPort,
    url: `http://127.0.0.1:${actualPort}`,
    callNodeUrl: callNode.url,
    server,
    state,
    socket,
    nodeSocket: callNode.socket,
    calls,
    close: () =>
      Promise.all([
        calls.close(),
        callNode.close(),
        new Promise((resolve) => {
          socket.close();
          server.closeAllConnections?.();
          server.close(() => resolve());
        }),
      ]).then(() => undefined),
  };
}

function argument(name) {
  const index = process.argv.indexOf(name);
  return index >= 0 ? process.argv[index + 1] : undefined;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const port = Number(argument("--port") ?? 0);
  const callNodePort = Number(argument("--call-node-port") ?? 0);
  const fixturesPath = argument("--fixtures");
  const service = await startFakeService({
    port,
    callNodePort,
    ...(fixturesPath ? { fixtures: readJson(fixturesPath) } : {}),
  });
  process.stdout.write(`${JSON.stringify({ port: service.port, url: service.url, callNodeUrl: service.callNodeUrl })}\n`);
  const stop = () => service.close().then(() => process.exit(0));
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
}
