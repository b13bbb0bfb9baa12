// The pages' real-time protocol on "/ws" for the local stand-in service:
// authenticate and resume with sequence numbers, ping/pong with the
// service's time, rate limiting, and switches that make it misbehave the
// way a real service or network can (no authenticate reply, a given close
// code, dropped pongs, a skewed clock, an abrupt drop).
import { randomUUID } from "node:crypto";
import { WebSocketServer } from "ws";
import { createHistorySync } from "./history-sync.mjs";

const OPEN = 1;

/**
 * @param {import("node:http").Server} server
 * @param {{
 *   checkToken: (token: string) => string | null | undefined | false,
 *   path?: string,
 *   now?: () => number,
 *   fixtures?: any,
 *   seeds?: () => any[],
 *   firstSyncFor?: (userId: string) => any[] | null,
 *   profilePatch?: () => Record<string, unknown>,
 *   onFrame?: (frame: any, context: { session: any, send: (message: any) => void }) => boolean,
 * }} options checkToken answers the user id for a token it accepts; fixtures fill a first sync
 *   (firstSyncFor answers the rows of a user the fixtures are not about, else null;
 *   profilePatch the profile changes made since the start);
 *   onFrame sees every frame after authentication first and returns true when it took it.
 */
export function attachPageSocket(server, options) {
  const path = options.path ?? "/ws";
  const now = options.now ?? (() => Date.now());
  const wss = new WebSocketServer({ noServer: true });

  /** @type {Map<string, { id: string, userId: string, lastInbound: number, seq: number, sent: Array<{ seq: number, text: string }> }>} */
  const sessions = new Map();
  /** @type {Set<{ ws: import("ws").WebSocket, session: any }>} */
  const connections = new Set();
  /** @type {Array<{ connection: number, frame: any }>} */
  const received = [];
  const faults = { noAuthenticateReply: false, dropPongs: false, clockSkewMs: 0 };
  // Sessions whose resume is answered with an authentication refusal (4002).
  const refusedResumes = new Set();
  let connectionCount = 0;
  const history = createHistorySync({
    fixtures: options.fixtures ?? {},
    seeds: options.seeds,
    firstSyncFor: options.firstSyncFor,
    profilePatch: options.profilePatch,
    send: (connection, message) => sendSequenced(connection.ws, connection.session, message),
    broadcast: (message, except) => {
      for (const connection of authenticated()) if (connection !== except) sendSequenced(connection.ws, connection.session, message);
    },
  });

  const onUpgrade = (request, socket, head) => {
    const url = new URL(request.url ?? "/", "http://127.0.0.1");
    if (url.pathname !== path) return; // other paths belong to other handlers
    wss.handleUpgrade(request, socket, head, (ws) => wss.emit("connection", ws, request));
  };
  server.on("upgrade", onUpgrade);

  wss.on("connection", (ws, request) => {
    // Who opened it: a page in a web view sends its Origin, a native client
    // (the desktop shell's ring listener) sends none.
    const client = { origin: request.headers.origin ?? null, userAgent: request.headers["user-agent"] ?? null };
    const connection = { ws, session: null, number: ++connectionCount, ...client };
    connections.add(connection);
    ws.on("close", () => connections.delete(connection));
    ws.on("message", (data, isBinary) => {
      if (isBinary) return;
      let frame;
      try {
        frame = JSON.parse(data.toString());
      } catch {
        return;
      }
      if (typeof frame !== "object" || frame === null) return;
      received.push({ connection: connection.number, frame });
      handle(connection, frame);
    });
  });

  function write(ws, message) {
    if (ws.readyState === OPEN) ws.send(JSON.stringify(message));
  }

  function handle(connection, frame) {
    const { ws } = connection;
    if (frame.type === "authenticate") return authenticate(connection, frame);
    if (!connection.session) return; // nothing counts before authenticate
    if (typeof frame.seq === "number" && frame.seq > connection.session.lastInbound) {
      connection.session.lastInbound = frame.seq;
    }
    if (frame.type === "ping" && !faults.dropPongs) {
      write(ws, { type: "pong", id: frame.id, server_time: new Date(now() + faults.clockSkewMs).toISOString() });
      return;
    }
    if (options.onFrame?.(frame, { session: connection.session, send: (message) => sendToSession(connection.session, message) })) return;
    history.handle(connection, frame);
  }

  // A message for whichever socket holds the session now (it may have resumed elsewhere).
  function sendToSession(session, message) {
    const current = session.connection;
    sendSequenced(current?.ws ?? { readyState: 3 }, session, message);
  }

  // A message with the session's next seq, kept so a resume can replay it.
  function sendSequenced(ws, session, message) {
    const seq = ++session.seq;
    const text = JSON.stringify({ ...message, seq });
    session.sent.push({ seq, text });
    if (session.sent.length > 1000) session.sent.shift();
    if (ws.readyState === OPEN) ws.send(text);
  }

  function authenticate(connection, frame) {
    if (faults.noAuthenticateReply) return;
    const { ws } = connection;
    const userId = typeof frame.token === "string" ? options.checkToken(frame.token) : null;
    if (!userId) {
      write(ws, { type: "authenticate", errors: [{ code: "invalid_token", title: "Authentication failed", detail: "Invalid token" }] });
      ws.close(4002, "auth_failed");
      return;
    }
    // Kept so signing this token out elsewhere can close the socket at once.
    connection.token = frame.token;
    let session;
    if (typeof frame.session_id === "string" && refusedResumes.has(frame.session_id)) {
      write(ws, { type: "authenticate", errors: [{ code: "invalid_token", title: "Authentication failed", detail: "Session ended" }] });
      ws.close(4002, "auth_failed");
      return;
    }
    if (typeof frame.session_id === "string") {
      session = sessions.get(frame.session_id);
      if (!session || session.userId !== userId) {
        ws.close(4001, "resume_rejected");
        return;
      }
    } else {
      session = { id: randomUUID(), userId, lastInbound: 0, seq: 0, sent: [] };
      sessions.set(session.id, session);
    }
    connection.session = session;
    session.connection = connection;
    write(ws, {
      type: "authenticate",
      success: true,
      data: { session_id: session.id, user_id: userId, last_inbound_seq: session.lastInbound },
    });
    // What the page missed while it was away.
    const lastSeq = typeof frame.last_seq === "number" ? frame.last_seq : 0;
    for (const entry of session.sent) if (entry.seq > lastSeq) ws.send(entry.text);
  }

  function authenticated() {
    return [...connections].filter((c) => c.session);
  }

  const control = {
    /** Frames the pages sent, oldest first, with the connection's number. */
    frames: () => received.map((entry) => ({ ...entry })),
    /** Connections open now. */
    connectionCount: () => connections.size,
    /** The open connections: number, the upgrade's Origin and User-Agent, whether authenticated. */
    connections: () =>
      [...connections].map((c) => ({ number: c.number, origin: c.origin, userAgent: c.userAgent, authenticated: c.session !== null })),
    /**
     * Sends a message with the session's next seq to every authenticated page
     * (only to the pages of `userId` when given); kept for resumes, and a
     * history-sync frame also for later polls from an older cursor.
     */
    push(message, { userId = null } = {}) {
      history.pushed(message, userId);
      for (const { ws, session } of authenticated()) if (userId === null || session.userId === userId) sendSequenced(ws, session, message);
    },
    /** Scripts the frames answered to the next history-sync polls (a list of runs of frames). */
    scriptSync(runs) {
      history.script(runs);
    },
    /** The drifted buckets and repair changes of the next reconcile exchange. */
    setReconcile(next) {
      history.setReconcile(next);
    },
    /** Cursors the pages acknowledged, oldest first. */
    acks: () => history.acks(),
    /** Tells every authenticated page to slow down. */
    rateLimit(retryAfterMs) {
      for (const { ws } of authenticated()) write(ws, { type: "rate_limited", retry_after_ms: retryAfterMs });
    },
    /** Authenticate frames get no reply while on. */
    setNoAuthenticateReply(on) {
      faults.noAuthenticateReply = Boolean(on);
    },
    /** Pings get no pong while on. */
    setDropPongs(on) {
      faults.dropPongs = Boolean(on);
    },
    /** The service's clock runs this far ahead (negative: behind). */
    setClockSkew(ms) {
      faults.clockSkewMs = Number(ms) || 0;
    },
    /** Closes every socket with this code and reason. */
    closeAll(code, reason = "") {
      for (const { ws } of connections) ws.close(code, reason);
    },
    /**
     * Closes the sockets signed in with a token that was just revoked, as an
     * authentication failure (4002): the device signs out at once.
     */
    closeToken(token, code = 4002, reason = "auth_failed") {
      for (const connection of connections) if (connection.token === token) connection.ws.close(code, reason);
    },
    /** Cuts every socket without a close frame, as a lost network does. */
    dropAll() {
      for (const { ws } of connections) ws.terminate();
    },
    /** Forgets every session, so the next resume is rejected. */
    forgetSessions() {
      sessions.clear();
    },
    /**
     * Cuts the socket that holds a session now. Without `resume` the session
     * is forgotten (its resume is rejected, 4001); with `refuse` its resume is
     * refused as an authentication failure (4002).
     */
    dropSession(session, { resume = true, refuse = false } = {}) {
      if (!resume) sessions.delete(session.id);
      if (refuse) refusedResumes.add(session.id);
      session.connection?.ws.terminate();
    },
    /** Detaches from the server and closes every socket. */
    close() {
      server.off("upgrade", onUpgrade);
      for (const { ws } of connections) ws.terminate();
      wss.close();
    },
  };
  return control;
}
