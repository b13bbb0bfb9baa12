// Long work on the main thread is cut into tasks: between them the page
// paints and answers input. A hidden page neither paints nor gets input, and
// the web engine runs its timers at most once a second, which stretched the
// first sync after a login in the background (a thousand changes, one table
// at a time) over half a minute: there the next task comes through a message
// instead, and the page's other tasks (its sockets) still get their turns.
let channel: MessageChannel | null = null;
const waiting: Array<() => void> = [];

function throughMessage(): Promise<void> {
  if (!channel) {
    channel = new MessageChannel();
    channel.port1.onmessage = () => waiting.shift()?.();
    // Under Node (the tests) an open port would keep the process alive.
    (channel.port1 as { unref?: () => void }).unref?.();
  }
  const port = channel.port2;
  return new Promise((resolve) => {
    waiting.push(resolve);
    port.postMessage(null);
  });
}

export function yieldToPage(): Promise<void> {
  if (typeof document !== "undefined" && document.hidden && typeof MessageChannel !== "undefined") return throughMessage();
  return new Promise((resolve) => setTimeout(resolve, 0));
}
