// A desktop shell's call bridge for tests: commands answered from a table,
// events delivered as the shell would, to every listener of the event's name.
import type { CallLegEvent, ShellCallBridge } from "../platform/shellBridge";

type EventWithoutLeg = CallLegEvent extends infer E ? (E extends CallLegEvent ? Omit<E, "legId"> & { legId?: string } : never) : never;

// A bridge that answers commands from a table and delivers events as the
// shell would: to every listener of the event's name.
export function fakeBridge(replies: Record<string, (args: Record<string, unknown>) => unknown> = {}) {
  const calls: Array<{ command: string; args: Record<string, unknown> }> = [];
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const bridge: ShellCallBridge = {
    invoke<T>(command: string, args: Record<string, unknown> = {}) {
      calls.push({ command, args });
      const reply = replies[command];
      try {
        return Promise.resolve((reply ? reply(args) : null) as T);
      } catch (error) {
        return Promise.reject(error as Error);
      }
    },
    listen<T>(event: string, handler: (payload: T) => void) {
      const set = listeners.get(event) ?? new Set();
      set.add(handler as (payload: unknown) => void);
      listeners.set(event, set);
      return () => void set.delete(handler as (payload: unknown) => void);
    },
  };
  const emit = (event: string, payload: unknown) => {
    for (const handler of listeners.get(event) ?? []) handler(payload);
  };
  const leg = (payload: EventWithoutLeg) => emit("call-leg", { legId: "leg-1", ...payload });
  const commands = () => calls.map((c) => c.command);
  return { bridge, calls, emit, leg, commands, listeners };
}

