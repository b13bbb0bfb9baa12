// The assistant's pane: the screen the home navigation names, under the
// assistant's own header.
import { useEffect, useMemo, type ReactNode } from "react";
import { useStore } from "zustand";
import { lastSeq, startTurn, stopTurn, threadEntries, useAskState } from "../../../lib/ask";
import { homeNavStore } from "../../../lib/home";
import { ActionButton } from "../../../ui/foundations/buttons";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { useAskThread, useAskThreads } from "../hooks/askQueries";
import { readScreen, type Screen } from "../screens";
import { AskConversation } from "./AskConversation";
import { AskHeader } from "./AskHeader";
import { AskHistory } from "./AskHistory";
import { AskLanding } from "./AskLanding";

export const CANT_REACH = "Ask can't reach Quillmere right now. Try again in a moment.";

const show = (screen: Screen) => homeNavStore.getState().showAsk(screen);

/** Starts a turn or says why not; true when it went out. */
function ask(threadId: string | null, text: string, afterSeq: number): number | null {
  const turn = startTurn(threadId, text, afterSeq);
  if (turn === null) toastError(CANT_REACH);
  return turn;
}

function ThreadScreen({ threadId }: { threadId: string }) {
  const thread = useAskThread(threadId);
  const live = useAskState((s) => (s.live?.threadId === threadId ? s.live : null));
  const failure = useAskState((s) => s.failures[threadId] ?? null);
  const running = useAskState((s) => s.live?.status === "running");
  const entries = useMemo(() => (thread.data ? threadEntries(thread.data, live ? live.afterSeq : null) : []), [thread.data, live?.afterSeq, live !== null]);
  if (thread.isError) {
    return (
      <div className="flex flex-1 flex-col items-center justify-center gap-3 p-6 text-center">
        <p className="text-[14px] text-fg-muted">This conversation isn't available.</p>
        <ActionButton variant="secondary" onClick={() => show({ kind: "landing" })}>
          Back to Ask
        </ActionButton>
      </div>
    );
  }
  return (
    <AskConversation
      entries={entries}
      live={live}
      threadId={threadId}
      failure={failure}
      running={running}
      composerDisabled={thread.isPending || running}
      onAsk={(text) => ask(threadId, text, lastSeq(thread.data)) !== null}
      onStop={stopTurn}
    />
  );
}

function PendingScreen({ turnId }: { turnId: number }) {
  const live = useAskState((s) => (s.live?.id === turnId ? s.live : null));
  const running = live?.status === "running";
  // Once the service names the thread, its screen takes over.
  useEffect(() => {
    if (live?.threadId) show({ kind: "thread", threadId: live.threadId });
  }, [live?.threadId]);
  return (
    <AskConversation
      entries={[]}
      live={live}
      threadId={null}
      failure={null}
      running={running}
      composerDisabled={running}
      onAsk={(text) => {
        const turn = ask(null, text, 0);
        if (turn !== null) show({ kind: "pending", turnId: turn });
        return turn !== null;
      }}
      onStop={stopTurn}
    />
  );
}

export function AskPane({ leading }: { leading?: ReactNode }) {
  const screen = readScreen(useStore(homeNavStore, (s) => s.askScreen));
  const threads = useAskThreads();
  const titles = useAskState((s) => s.titles);
  const pendingQuestion = useAskState((s) => (screen.kind === "pending" && s.live?.id === screen.turnId ? s.live.question : null));
  const running = useAskState((s) => s.live?.status === "running");
  const list = threads.data ?? [];

  let title = "Ask";
  if (screen.kind === "history") title = "History";
  else if (screen.kind === "pending") title = pendingQuestion ?? "New chat";
  else if (screen.kind === "thread") title = list.find((t) => t.id === screen.threadId)?.title ?? titles[screen.threadId] ?? "Ask";

  const startFromLanding = (text: string) => {
    const turn = ask(null, text, 0);
    if (turn !== null) show({ kind: "pending", turnId: turn });
    return turn !== null;
  };

  return (
    <section aria-label="Ask" data-ask-pane={screen.kind} className="flex h-full min-h-0 min-w-0 flex-1 flex-col">
      <AskHeader
        title={title}
        landing={screen.kind === "landing"}
        historyActive={screen.kind === "history"}
        leading={leading}
        onBack={() => show({ kind: "landing" })}
        onHistory={() => show({ kind: "history" })}
        onNewChat={() => show({ kind: "landing" })}
      />
      {screen.kind === "landing" && (
        <AskLanding running={running} threads={list} onAsk={startFromLanding} onStop={stopTurn} onOpen={(threadId) => show({ kind: "thread", threadId })} onShowAll={() => show({ kind: "history" })} />
      )}
      {screen.kind === "history" && <AskHistory threads={list} failed={threads.isError} loading={threads.isPending} now={new Date()} onOpen={(threadId) => show({ kind: "thread", threadId })} />}
      {screen.kind === "thread" && <ThreadScreen key={screen.threadId} threadId={screen.threadId} />}
      {screen.kind === "pending" && <PendingScreen turnId={screen.turnId} />}
    </section>
  );
}
