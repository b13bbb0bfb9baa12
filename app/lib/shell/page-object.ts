/**
 * The global objects the desktop shell's page scripts put on `window` before
 * any page script runs. The pages only use `core.invoke` and `event.listen`.
 */
export const PAGE_OBJECT_KEY = "__QUILLMERE__";
export const INTERNALS_KEY = "__QUILLMERE_INTERNALS__";

export type UnlistenFn = () => void;

export interface ShellEvent<T> {
  event: string;
  id?: number;
  payload: T;
}

export interface ShellPageObject {
  core: {
    invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T>;
  };
  event: {
    listen<T = unknown>(event: string, handler: (event: ShellEvent<T>) => void): Promise<UnlistenFn>;
  };
}

type ShellWindow = Window & {
  [PAGE_OBJECT_KEY]?: ShellPageObject;
  [INTERNALS_KEY]?: unknown;
};

function shellWindow(): ShellWindow | undefined {
  return typeof window === "undefined" ? undefined : (window as ShellWindow);
}

export function hasShellInternals(): boolean {
  const w = shellWindow();
  return w !== undefined && w[INTERNALS_KEY] !== undefined && w[INTERNALS_KEY] !== null;
}

export function shellPageObject(): ShellPageObject | undefined {
  return shellWindow()?.[PAGE_OBJECT_KEY];
}
