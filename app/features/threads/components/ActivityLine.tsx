import { Avatar } from "../../../ui/foundations/Avatar";
import { assignmentSentence } from "../model/assignment";
import type { ActivityEntry, TeamPerson } from "../model/entries";

/** An assignment event: the actor's face and the sentence; rows addressed to the viewer are highlighted. */
export function ActivityLine({ entry, people, viewerId }: { entry: ActivityEntry; people: ReadonlyMap<string, TeamPerson>; viewerId: string | null }) {
  const sentence = assignmentSentence(entry, people, viewerId);
  const actor = entry.actorUserId ? people.get(entry.actorUserId) : undefined;
  return (
    <div data-activity="" className="flex justify-center px-4 py-1">
      <span className={`inline-flex items-center gap-1.5 rounded-full px-2 text-[12px] leading-[20px] ${sentence.addressedToViewer ? "bg-accent-soft text-fg" : "text-fg-muted"}`}>
        <Avatar name={actor?.name ?? actor?.email ?? "Someone"} photoUrl={actor?.photoUrl ?? null} size={20} teammate />
        {sentence.text}
      </span>
    </div>
  );
}
