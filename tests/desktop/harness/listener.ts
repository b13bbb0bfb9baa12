import type { ControlApi } from "./control";

type SocketFrames = Awaited<ReturnType<ControlApi["socketFrames"]>>;

/** The highest socket connection number the stand-in has seen (0: none). */
export function lastConnection(frames: SocketFrames): number {
  return frames.reduce((max, { connection }) => Math.max(max, connection), 0);
}

/**
 * The connection of the shell's ring listener among those opened after
 * `after`: one that authenticated with `token` and sent nothing else, once
 * the pages' own socket (which polls history right after authenticating) is
 * told apart by its poll. Null while there is none.
 */
export function ringListenerConnection(frames: SocketFrames, token: string, after = 0): number | null {
  const sent = new Map<number, string[]>();
  for (const { connection, frame } of frames) {
    if (connection <= after) continue;
    if (frame.type === "authenticate" && frame.token !== token) continue;
    sent.set(connection, [...(sent.get(connection) ?? []), String(frame.type)]);
  }
  const pagesPolled = [...sent.values()].some((types) => types.includes("history_sync_poll"));
  if (!pagesPolled) return null;
  for (const [connection, types] of sent) if (types.every((type) => type === "authenticate")) return connection;
  return null;
}

/**
 * The pages' own socket among those opened after `after`: the one that polled
 * history, which the pages do right after signing in. Null while there is
 * none. A signed-in home's own sign-in run leaves such a poll in the log too,
 * so `after` is the last connection before the program under test started.
 */
export function pagesConnection(frames: SocketFrames, after: number): number | null {
  for (const { connection, frame } of frames) if (connection > after && frame.type === "history_sync_poll") return connection;
  return null;
}
