// The sentence of an assignment event in a thread: the shared sentence, with
// the thread's people naming actor and subject.
import { assignmentSentence as sentence } from "../../../lib/assignment/assignmentSentence";
import type { ActivityEntry, TeamPerson } from "./entries";

export interface AssignmentSentence {
  text: string;
  /** An assignment to the viewer by someone else. */
  addressedToViewer: boolean;
}

const displayName = (people: ReadonlyMap<string, TeamPerson>, id: string) => {
  const person = people.get(id);
  return person?.name?.trim() || person?.email || null;
};

export function assignmentSentence(entry: Pick<ActivityEntry, "eventType" | "actorUserId" | "subjectUserId">, people: ReadonlyMap<string, TeamPerson>, viewerId: string | null): AssignmentSentence {
  const { text, toViewer } = sentence({ eventType: entry.eventType ?? "", actorUserId: entry.actorUserId ?? null, subjectUserId: entry.subjectUserId ?? null }, viewerId, (id) => displayName(people, id));
  return { text, addressedToViewer: toViewer };
}
