import { INTERNALS_KEY, PAGE_OBJECT_KEY, type ShellEvent, type ShellPageObject, type UnlistenFn } from "../page-object";

type Handler = (event: ShellEvent<unknown>) => void;
type Command = (args: Record<string, unknown> | undefined) => unknown;

/**
 * A stand-in for the shell's global page objects, for tests. Commands answer
 * through `commands` (unknown ones answer null); subscriptions settle at once
 * unless `holdSubscriptions` is set, then on `settleSubscriptions()`.
 */
export interface FakeShell {
  readonly calls: Array<[string, Record<string, unknown> | undefined]>;
  commands: Record<string, Command>;
  holdSubscriptions: boolean;
  settleSubscriptions(): void;
  emit(event: string, payload: unknown): void;
  listenerCount(event: string): number;
  uninstall(): void;
}

export function installFakeShell(): FakeShell {
  const listeners = new Map<string, Set<Handler>>();
  const held: Array<() => void> = [];
  const calls: FakeShell["calls"] = [];
  const fake: FakeShell = {
    calls,
    commands: {},
    holdSubscriptions: false,
    settleSubscriptions() {
      for (const settle of held.splice(0)) settle();
    },
    emit(event, payload) {
      for (const handler of [...(listeners.get(event) ?? [])]) handler({ event, payload });
    },
    listenerCount(event) {
      return listeners.get(event)?.size ?? 0;
    },
    uninstall() {
      Reflect.deleteProperty(window, PAGE_OBJECT_KEY);
      Reflect.deleteProperty(window, INTERNALS_KEY);
    },
  };
  const page: ShellPageObject = {
    core: {
      invoke: async <T>(command: string, args?: Record<string, unknown>) => {
        calls.push([command, args]);
        const answer = fake.commands[command];
        return (answer ? await answer(args) : null) as T;
      },
    },
    event: {
      listen: <T>(event: string, handler: (e: ShellEvent<T>) => void) =>
        new Promise<UnlistenFn>((resolve) => {
          const settle = () => {
            const set = listeners.get(event) ?? new Set<Handler>();
            const h = handler as Handler;
            set.add(h);
            listeners.set(event, set);
            resolve(() => set.delete(h));
          };
          if (fake.holdSubscriptions) held.push(settle);
          else settle();
        }),
    },
  };
  Object.assign(window, { [PAGE_OBJECT_KEY]: page, [INTERNALS_KEY]: {} });
  return fake;
}
