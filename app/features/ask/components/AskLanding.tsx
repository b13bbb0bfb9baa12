// The assistant's first screen: a composer, suggestions that send at once,
// and the recent conversations.
import type { ThreadSummary } from "../../../lib/ask";
import { PlainButton } from "../../../ui/foundations/buttons";
import { AskComposer } from "./AskComposer";

export const SUGGESTIONS = {
  Ask: ["What did I miss today?", "Who is still waiting for a reply?", "How many calls did we miss this week?"],
  Do: ["Draft a reply to my last missed caller", "Add a contact from my last call", "Summarise yesterday's voicemails"],
} as const;

export function AskLanding({ running, threads, onAsk, onStop, onOpen, onShowAll }: {
  running: boolean;
  threads: readonly ThreadSummary[];
  onAsk: (text: string) => boolean;
  onStop: () => void;
  onOpen: (threadId: string) => void;
  onShowAll: () => void;
}) {
  const recent = threads.slice(0, 4);
  return (
    <div data-ask-landing="" className="min-h-0 flex-1 overflow-y-auto">
      <div className="mx-auto flex max-w-[720px] flex-col gap-6 px-4 py-10">
        <div>
          <h2 className="text-[22px] leading-[28px] font-semibold">Ask anything about your business</h2>
          <p className="mt-1 text-[14px] text-fg-muted">Calls, texts, contacts and the receptionist. Ask what happened, or ask it to do something for you.</p>
        </div>
        <AskComposer running={running} autoFocus onSend={onAsk} onStop={onStop} />
        <div className="grid gap-4 sm:grid-cols-2">
          {(Object.keys(SUGGESTIONS) as Array<keyof typeof SUGGESTIONS>).map((column) => (
            <section key={column} aria-label={column}>
              <h3 className="mb-1.5 text-[11px] font-semibold tracking-wide text-fg-subtle uppercase">{column}</h3>
              <div className="flex flex-col gap-1.5">
                {SUGGESTIONS[column].map((text) => (
                  <PlainButton
                    key={text}
                    disabled={running}
                    onClick={() => onAsk(text)}
                    className="rounded-lg border border-line bg-surface px-3 py-2 text-left text-[13px] hover:bg-hover disabled:opacity-50"
                  >
                    {text}
                  </PlainButton>
                ))}
              </div>
            </section>
          ))}
        </div>
        {recent.length > 0 && (
          <section aria-label="Recent">
            <div className="mb-1.5 flex items-center">
              <h3 className="flex-1 text-[11px] font-semibold tracking-wide text-fg-subtle uppercase">Recent</h3>
              {threads.length > 4 && (
                <PlainButton onClick={onShowAll} className="text-[12.5px] font-medium text-accent hover:underline">
                  Show all
                </PlainButton>
              )}
            </div>
            <div className="flex flex-col">
              {recent.map((t) => (
                <PlainButton key={t.id} onClick={() => onOpen(t.id)} className="truncate rounded-md px-2 py-1.5 text-left text-[13.5px] hover:bg-hover">
                  {t.title}
                </PlainButton>
              ))}
            </div>
          </section>
        )}
      </div>
    </div>
  );
}
