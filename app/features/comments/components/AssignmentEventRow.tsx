import { Avatar } from "../../../ui/foundations/Avatar";
import { cn } from "../../../ui/foundations/cn";
import { assignmentSentence, type AssignmentEventInput } from "../../../lib/assignment/assignmentSentence";
import type { RosterPerson } from "../roster";

export interface AssignmentEventRowProps {
  event: AssignmentEventInput;
  viewerId: string | null;
  roster: readonly RosterPerson[];
  /** Opens the teammate chat with a person named in the sentence. */
  onOpenChat: (userId: string) => void;
  /**
   * Given when the row may offer "Archive": after an unassignment, while the
   * conversation still has no assignee, is not archived and an archived folder exists.
   */
  archive?: { conversationAssigneeId: string | null; inArchivedFolder: boolean; archivedFolderExists: boolean; onArchive: () => void };
}

/** Whether an unassignment row ends with "Archive". */
export function showsArchive(eventType: string, archive: AssignmentEventRowProps["archive"]): boolean {
  return Boolean(archive && eventType === "conversation_unassigned" && !archive.conversationAssigneeId && !archive.inArchivedFolder && archive.archivedFolderExists);
}

/** One line of a phone thread: who assigned the conversation to whom. */
export function AssignmentEventRow({ event, viewerId, roster, onOpenChat, archive }: AssignmentEventRowProps) {
  const nameOf = (id: string) => roster.find((p) => p.id === id)?.name ?? null;
  const sentence = assignmentSentence(event, viewerId, nameOf);
  const actor = event.actorUserId ? roster.find((p) => p.id === event.actorUserId) : undefined;
  return (
    <div
      data-assignment-event=""
      data-to-viewer={sentence.toViewer || undefined}
      className={cn("mx-auto flex max-w-full flex-wrap items-center justify-center gap-x-1 gap-y-0.5 rounded-full px-3 py-1 text-[12px] leading-[18px] text-fg-muted", sentence.toViewer && "bg-accent-soft text-accent")}
    >
      <Avatar name={actor?.name ?? "Someone"} photoUrl={actor?.photoUrl} teammate={Boolean(actor)} size={20} className="mr-0.5" />
      {sentence.parts.map((part, i) =>
        part.kind === "text" ? (
          <span key={i}>{part.text}</span>
        ) : (
          <button key={i} type="button" aria-label={`Open chat with ${part.name}`} className="font-medium text-fg hover:underline" onClick={() => onOpenChat(part.userId)}>
            {part.name}
          </button>
        ),
      )}
      {showsArchive(event.eventType, archive) && (
        <button type="button" className="ml-1 rounded-md border border-line px-2 py-0.5 font-medium text-fg hover:bg-hover" onClick={archive!.onArchive}>
          Archive
        </button>
      )}
    </div>
  );
}
