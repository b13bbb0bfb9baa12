// The stand-in's receiver for the sign-up funnel's analytics client: it
// answers the client's start-up calls (remote configuration and flags, with
// session recording allowed) under "/__analytics/" and keeps every batch it
// is sent, decoded (recordings' compressed pieces too), for GET /__control/analytics.
import { gunzipSync } from "node:zlib";
import { readBodyBytes } from "./http-util.mjs";

export const ANALYTICS_PREFIX = "/__analytics/";

const RECORDING = { endpoint: "/s/" };

function decode(bytes, url) {
  let text;
  if (bytes[0] === 0x1f && bytes[1] === 0x8b) text = gunzipSync(bytes).toString("utf8");
  else text = bytes.toString("utf8");
  if (text.startsWith("data=")) {
    const data = decodeURIComponent(new URLSearchParams(text).get("data") ?? "");
    text = url.searchParams.get("compression") === "base64" || !data.trimStart().startsWith("[") && !data.trimStart().startsWith("{") ? Buffer.from(data, "base64").toString("utf8") : data;
  }
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

/**
 * Recordings compress their pieces again inside the batch (gzip bytes as
 * text); they are opened here so what a recording holds can be read.
 */
export function openCompressed(value) {
  if (typeof value === "string" && value.charCodeAt(0) === 0x1f && value.charCodeAt(1) === 0x8b) {
    try {
      const text = gunzipSync(Buffer.from(value, "latin1")).toString("utf8");
      try {
        return openCompressed(JSON.parse(text));
      } catch {
        return text;
      }
    } catch {
      return value;
    }
  }
  if (Array.isArray(value)) return value.map(openCompressed);
  if (value && typeof value === "object") return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, openCompressed(v)]));
  return value;
}

export function createFunnelArea() {
  let batches = [];
  let calls = [];

  function answer(res, req, status, body) {
    const origin = req.headers.origin;
    const headers = { "Content-Type": "application/json" };
    if (origin) Object.assign(headers, { "Access-Control-Allow-Origin": origin, "Access-Control-Allow-Credentials": "true", Vary: "Origin" });
    res.writeHead(status, headers);
    res.end(body === undefined ? "" : JSON.stringify(body));
  }

  async function receive(req, res, url) {
    const path = url.pathname.slice(ANALYTICS_PREFIX.length - 1);
    calls.push({ method: req.method, path });
    if (req.method === "OPTIONS") {
      res.writeHead(204, {
        "Access-Control-Allow-Origin": req.headers.origin ?? "*",
        "Access-Control-Allow-Credentials": "true",
        "Access-Control-Allow-Methods": "GET, POST",
        "Access-Control-Allow-Headers": req.headers["access-control-request-headers"] ?? "Content-Type",
        "Access-Control-Max-Age": "600",
      });
      res.end();
      return;
    }
    const bytes = await readBodyBytes(req);
    if (path.startsWith("/array/") || path.startsWith("/flags") || path.startsWith("/decide")) {
      return answer(res, req, 200, { sessionRecording: RECORDING, featureFlags: {}, flags: {}, featureFlagPayloads: {}, errorsWhileComputingFlags: false, supportedCompression: ["gzip-js"], autocapture_opt_out: true, capturePerformance: false, heatmaps: false, surveys: false, siteApps: [] });
    }
    if (req.method === "POST") {
      const decoded = decode(bytes, url);
      const events = Array.isArray(decoded) ? decoded : decoded && Array.isArray(decoded.batch) ? decoded.batch : [decoded];
      batches.push({ path, events: openCompressed(events) });
      return answer(res, req, 200, { status: 1 });
    }
    return answer(res, req, 404, { error: "not an analytics route" });
  }

  return {
    prefixes: { [ANALYTICS_PREFIX]: receive },
    control: {
      /** The batches the analytics client sent ({path, events}) and every call it made ({method, path}). */
      "GET analytics": () => [200, { batches, calls }],
    },
    reset() {
      batches = [];
      calls = [];
    },
  };
}
