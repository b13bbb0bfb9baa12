// A change the assistant proposes: what it would do, and Apply or Discard.
import { useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { apiErrorMessage, applyAskChange, discardAskChange } from "../../../lib/api";
import { cardArguments, changeStatus, changeStatusLine, type ChangeCard } from "../../../lib/ask";
import { ActionButton } from "../../../ui/foundations/buttons";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { Icon } from "../../../ui/icons/Icon";
import { askKeys } from "../hooks/askQueries";

export const CHANGE_FAILED = "Could not update that change.";

export function ChangeCardView({ card, threadId }: { card: ChangeCard; threadId: string | null }) {
  const queryClient = useQueryClient();
  const [status, setStatus] = useState(card.status);
  const [error, setError] = useState(card.error);
  const [busy, setBusy] = useState(false);
  // A fetched thread may know a newer status than this card had.
  const [seen, setSeen] = useState(card);
  if (seen !== card) {
    setSeen(card);
    setStatus(card.status);
    setError(card.error);
  }

  const act = async (kind: "apply" | "discard") => {
    setBusy(true);
    try {
      const reply = await (kind === "apply" ? applyAskChange(card.id) : discardAskChange(card.id));
      const change = (reply?.data ?? {}) as { status?: unknown; error?: unknown };
      setStatus(changeStatus(change.status));
      setError(typeof change.error === "string" ? change.error : null);
    } catch (e) {
      toastError(apiErrorMessage(e) ?? CHANGE_FAILED);
    } finally {
      setBusy(false);
      if (threadId) void queryClient.invalidateQueries({ queryKey: askKeys.thread(threadId) });
    }
  };

  const args = cardArguments(card.args);
  return (
    <div data-change-card={card.id} data-status={status} className="mt-2 rounded-xl border border-line bg-surface p-3">
      <div className="text-[13.5px] font-semibold">{card.title}</div>
      {args.length > 0 && (
        <dl className="mt-2 grid grid-cols-[max-content_1fr] gap-x-3 gap-y-1 text-[12.5px]">
          {args.map((a) => (
            <div key={a.key} className="contents">
              <dt className="text-fg-muted">{a.label}</dt>
              <dd className="min-w-0 break-words">{a.value}</dd>
            </div>
          ))}
        </dl>
      )}
      <div className={`mt-2 flex items-center gap-1 text-[12.5px] ${status === "failed" ? "text-danger" : "text-fg-muted"}`}>
        {status === "applied" && <Icon name="check" size={14} className="text-success" />}
        <span data-change-status="">{changeStatusLine(status, error)}</span>
      </div>
      {status === "proposed" && (
        <div className="mt-2 flex justify-end gap-2">
          <ActionButton variant="secondary" disabled={busy} onClick={() => void act("discard")}>
            Discard
          </ActionButton>
          <ActionButton disabled={busy} onClick={() => void act("apply")}>
            Apply change
          </ActionButton>
        </div>
      )}
    </div>
  );
}
