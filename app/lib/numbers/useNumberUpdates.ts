import { useMemo, useRef } from "react";
import { NUMBER_FAILURES, numberWriteCalls, queuedNumberWrite, type WriteResult } from "./numberWrites";

type Kind = "update" | "callFlow" | "addUser" | "removeUser";

const IN_PROGRESS: Record<Kind, string> = {
  update: "Update already in progress",
  callFlow: "Update already in progress",
  addUser: "Add user already in progress",
  removeUser: "Remove user already in progress",
};

export interface NumberUpdates {
  updatePhoneNumber(body: Record<string, unknown>): Promise<WriteResult>;
  updateCallFlow(enabled: boolean): Promise<WriteResult>;
  addUser(email: string): Promise<WriteResult>;
  removeUser(userId: string): Promise<WriteResult>;
}

/**
 * The number's four writes. With the guard on a second call of a write
 * while one runs is refused; the settings screens turn it off and rely on
 * the number's write queue, which runs their writes one after another.
 */
export function useNumberUpdates(numberId: string, { guard = true }: { guard?: boolean } = {}): NumberUpdates {
  const running = useRef(new Set<Kind>());
  return useMemo(() => {
    const run = (kind: Kind, call: () => PromiseLike<never> | PromiseLike<unknown>, failure: string): Promise<WriteResult> => {
      if (guard && running.current.has(kind)) return Promise.resolve({ success: false, error: IN_PROGRESS[kind] });
      running.current.add(kind);
      return queuedNumberWrite(numberId, call as never, failure).finally(() => running.current.delete(kind));
    };
    return {
      updatePhoneNumber: (body) => run("update", numberWriteCalls.update(numberId, body), NUMBER_FAILURES.update),
      updateCallFlow: (enabled) => run("callFlow", numberWriteCalls.callFlow(numberId, enabled), NUMBER_FAILURES.callFlow),
      addUser: (email) => run("addUser", numberWriteCalls.addUser(numberId, email), NUMBER_FAILURES.addUser),
      removeUser: (userId) => run("removeUser", numberWriteCalls.removeUser(numberId, userId), NUMBER_FAILURES.removeUser),
    };
  }, [numberId, guard]);
}
