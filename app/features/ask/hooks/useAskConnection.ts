// While the home is up: "ask_*" messages go to the assistant's store, its
// questions go out over the page socket, and a finished answer fetches its
// thread again before the live copy is let go.
import { useQueryClient } from "@tanstack/react-query";
import { useEffect } from "react";
import { applyAskMessage, askConnectionLost, askStore, setAskSender, settleTurn } from "../../../lib/ask";
import { logger } from "../../../lib/log";
import { historySyncConnection, setAssistantOwner } from "../../../lib/sync";
import { askKeys, threadQuery } from "./askQueries";

const log = logger.child({ module: "Ask" });

export function useAskConnection(): void {
  const queryClient = useQueryClient();
  useEffect(() => {
    const removeOwner = setAssistantOwner({
      // Answers hold what the user asked about: the log gets the type only.
      apply: (message) => {
        log.debug({ type: message.type }, "ask message");
        applyAskMessage(message as { type: string });
      },
      connectionLost: askConnectionLost,
    });
    const removeSender = setAskSender({
      send: (threadId, text) => historySyncConnection.sendAsk(threadId, text),
      stop: () => historySyncConnection.stopAsk(),
    });
    let settling: number | null = null;
    const unsubscribe = askStore.subscribe((state) => {
      const live = state.live;
      if (!live || live.status === "running" || settling === live.id) return;
      const { id, threadId } = live;
      settling = id;
      // Without a thread there is nothing to fetch: the pending screen keeps
      // showing how it ended until the next question.
      if (!threadId) return;
      void queryClient.invalidateQueries({ queryKey: askKeys.threads });
      // A read of the thread still under way began before the answer ended and
      // would hand back part of it: it gives way to a fresh one.
      const key = askKeys.thread(threadId);
      void queryClient
        .cancelQueries({ queryKey: key, exact: true })
        .then(() => queryClient.fetchQuery({ ...threadQuery(threadId), staleTime: 0 }))
        .then(
          () => settleTurn(id),
          // The live copy stays on screen; the next opening fetches again.
          (error: unknown) => log.warn({ err: error }, "thread refetch after an answer failed"),
        );
    });
    return () => {
      unsubscribe();
      removeSender();
      removeOwner();
    };
  }, [queryClient]);
}

/** Mounted once in the home: the assistant listens even while its screen is closed. */
export function AskConnection() {
  useAskConnection();
  return null;
}
