import { createServer } from "node:net";
import { WebSocket } from "../../fake-service/ws-client.mjs";
import { waitFor } from "./wait";

/**
 * The web engine's own remote inspector, which the program opens on a
 * loopback port when started with WEBKIT_INSPECTOR_HTTP_SERVER: a test asks
 * a page to reload through it, as the engine's reload would, with nothing
 * of the program's own code between.
 */
export const inspectorEnv = (port: number) => ({ WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${port}` });

/** A loopback port nobody listens on now, for the inspector. */
export async function freePort(): Promise<number> {
  const server = createServer();
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", () => resolve()));
  const { port } = server.address() as { port: number };
  await new Promise((resolve) => server.close(resolve));
  return port;
}

interface InspectorMessage {
  method?: string;
  params?: { targetInfo?: { targetId: string; type: string }; message?: string };
}

interface InspectorTarget {
  socketPath: string;
  row: string;
}

/** The pages the inspector lists: each row of its target table and the socket path of its target. */
async function inspectorTargets(port: number): Promise<InspectorTarget[]> {
  const html = await (await fetch(`http://127.0.0.1:${port}/`)).text();
  const rows = html.split(/<tr\b/i).slice(1);
  return rows.flatMap((row) => {
    const socket = /(\/socket\/\d+\/\d+\/\w+)/.exec(row);
    return socket ? [{ socketPath: socket[1]!, row }] : [];
  });
}

/** Reloads the page whose target row mentions `urlText` (and not `notText`); resolves once the reload is asked for. */
export const reloadPageThroughInspector = async (port: number, urlText: string, notText?: string) => {
  await sendToPage(port, urlText, notText, "Page.reload", {});
};

/**
 * Clicks the first button in the page whose aria-label (or, without one, its
 * trimmed text) equals `label`. The button may not be rendered yet, so the
 * click is retried until it exists; a timeout reports the page's URL and
 * viewport width.
 */
export async function clickButtonThroughInspector(port: number, urlText: string, notText: string | undefined, label: string, timeoutMs = 20_000): Promise<void> {
  const press = `(() => {
    const button = [...document.querySelectorAll("button")].find((b) => (b.getAttribute("aria-label") ?? b.textContent).trim() === ${JSON.stringify(label)});
    if (!button) return location.href + " at " + innerWidth + " px";
    button.click();
    return "clicked";
  })()`;
  let seen = "";
  await waitFor(
    async () => {
      seen = await evaluateInPage<string>(port, urlText, notText, press);
      return seen === "clicked";
    },
    `a button ${JSON.stringify(label)} to click`,
    { timeoutMs, intervalMs: 250 },
  ).catch((error: Error) => {
    error.message += ` on ${seen}`;
    throw error;
  });
}

/** The value of `expression` evaluated in that page (JSON-like values only). */
export async function evaluateInPage<T>(port: number, urlText: string, notText: string | undefined, expression: string): Promise<T> {
  const reply = await sendToPage(port, urlText, notText, "Runtime.evaluate", { expression, returnByValue: true });
  const answer = reply.result as { result?: { value?: T }; wasThrown?: boolean } | undefined;
  if (answer?.wasThrown) throw new Error(`the page threw while evaluating ${expression}`);
  return answer?.result?.value as T;
}

/** Sends one inspector command to the page whose target row mentions `urlText` (and not `notText`); resolves on its answer. */
async function sendToPage(
  port: number,
  urlText: string,
  notText: string | undefined,
  method: string,
  params: object,
): Promise<{ result?: unknown }> {
  const targets = await inspectorTargets(port);
  const target = targets.find((t) => t.row.includes(urlText) && (!notText || !t.row.includes(notText)));
  if (!target) throw new Error(`no inspector target for ${urlText} among ${targets.map((t) => t.row.replace(/<[^>]+>/g, " ").trim()).join(" | ")}`);
  const socket = new WebSocket(`ws://127.0.0.1:${port}${target.socketPath}`);
  const messages: Array<(message: InspectorMessage) => void> = [];
  socket.onmessage = ({ data }) => {
    const message = JSON.parse(String(data)) as InspectorMessage;
    for (const listener of messages) listener(message);
  };
  const next = <T>(what: string, pick: (message: InspectorMessage) => T | undefined) =>
    new Promise<T>((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`the inspector sent no ${what}`)), 10_000);
      messages.push((message) => {
        const picked = pick(message);
        if (picked === undefined) return;
        clearTimeout(timer);
        resolve(picked);
      });
    });
  try {
    // The connection reaches the window's page proxy; the page itself is a
    // target the proxy announces, and commands for it travel wrapped.
    const announced = next("page target", (m) =>
      m.method === "Target.targetCreated" && m.params?.targetInfo?.type === "page" ? m.params.targetInfo.targetId : undefined,
    );
    await new Promise<void>((resolve, reject) => {
      socket.onopen = () => resolve();
      socket.onerror = () => reject(new Error("the inspector's socket failed"));
    });
    const pageTarget = await announced;
    const answered = next(`answer to ${method}`, (m) => {
      if (m.method !== "Target.dispatchMessageFromTarget" || !m.params?.message) return undefined;
      const inner = JSON.parse(m.params.message) as { id?: number; error?: { message: string }; result?: unknown };
      return inner.id === 1 ? inner : undefined;
    });
    socket.send(
      JSON.stringify({
        id: 1,
        method: "Target.sendMessageToTarget",
        params: { targetId: pageTarget, message: JSON.stringify({ id: 1, method, params }) },
      }),
    );
    const reply = await answered;
    if (reply.error) throw new Error(`${method} refused: ${reply.error.message}`);
    return reply;
  } finally {
    socket.close();
  }
}
