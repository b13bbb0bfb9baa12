// The call node of the local stand-in service: its own port, answering the
// ring-status query POST "/call-logs/{ring_id}/ack" with the bearer token of
// a signed-in user. The answer is {"data": {"ring_status": ...}}: "active"
// unless the control API scripted another status (or an HTTP failure) for
// that ring. Every query is logged for tests to read. Its "/ws" takes the
// pages' ring sockets and call sockets (authenticate, resume, ping) and
// hands their frames to the call runner.
import { createServer } from "node:http";
import { sendJson } from "./http-util.mjs";
import { attachPageSocket } from "./page-socket.mjs";

// Pages on another origin post the status query with a bearer token.
const ACK_CORS = {
  "Access-Control-Allow-Methods": "POST",
  "Access-Control-Allow-Headers": "Authorization, Content-Type",
  "Access-Control-Max-Age": "600",
};

const ACK_PATH = /^\/call-logs\/([^/]+)\/ack$/;

/** What the node answers for a ring: its scripted entry, or "active". */
export function ringAnswer(state, ringId) {
  return state.ringStatuses.get(ringId) ?? { status: "active", httpStatus: 200 };
}

/**
 * Starts the call node on 127.0.0.1. `checkToken` answers the user id of a
 * signed-in user's token (else a falsy value); `onFrame` gets its sockets'
 * frames after authentication.
 */
export async function startCallNode({ state, checkToken, port = 0, onFrame }) {
  const server = createServer((req, res) => {
    const url = new URL(req.url ?? "/", "http://127.0.0.1");
    const match = ACK_PATH.exec(url.pathname);
    if (!match) return sendJson(res, 404, { success: false, message: "Not found" });
    const origin = req.headers.origin;
    if (origin) {
      res.setHeader("Access-Control-Allow-Origin", origin);
      res.setHeader("Vary", "Origin");
    }
    if (req.method === "OPTIONS") {
      res.writeHead(204, ACK_CORS);
      res.end();
      return;
    }
    if (req.method !== "POST") return sendJson(res, 405, { success: false, message: "Method not allowed" }, { Allow: "POST" });
    let ringId;
    try {
      ringId = decodeURIComponent(match[1]);
    } catch {
      return sendJson(res, 400, { success: false, message: "Bad ring id" });
    }
    // The body (there should be none) is drained and ignored.
    req.resume();
    const auth = req.headers.authorization ?? "";
    const token = auth.startsWith("Bearer ") ? auth.slice("Bearer ".length) : "";
    const authorized = token !== "" && Boolean(checkToken(token));
    const answer = ringAnswer(state, ringId);
    const status = !authorized ? 401 : answer.httpStatus;
    state.acks.push({ ring_id: ringId, authorized, status });
    if (status === 401) return sendJson(res, 401, { success: false, message: "Unauthorized" });
    if (status !== 200) return sendJson(res, status, { success: false, message: "Scripted failure" });
    return sendJson(res, 200, { data: { ring_status: answer.status } });
  });

  const socket = attachPageSocket(server, { checkToken, onFrame });
  server.on("upgrade", (request, stream) => {
    if (new URL(request.url ?? "/", "http://127.0.0.1").pathname !== "/ws") stream.destroy();
  });

  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", resolve);
  });
  const actualPort = server.address().port;
  return {
    port: actualPort,
    url: `http://127.0.0.1:${actualPort}`,
    server,
    socket,
    close: () =>
      new Promise((resolve) => {
        socket.close();
        server.closeAllConnections?.();
        server.close(() => resolve());
      }),
  };
}
