// The one-line sentence of an assignment event, as the viewer reads it.
import type { ActivityEntry, TeamPerson } from "./entries";

export interface AssignmentSentence {
  text: string;
  /** An assignment to the viewer by someone else. */
  addressedToViewer: boolean;
}

const displayName = (people: ReadonlyMap<string, TeamPerson>, id: string | null) => {
  if (!id) return null;
  const person = people.get(id);
  return person?.name?.trim() || person?.email || null;
};

export function assignmentSentence(entry: Pick<ActivityEntry, "eventType" | "actorUserId" | "subjectUserId">, people: ReadonlyMap<string, TeamPerson>, viewerId: string | null): AssignmentSentence {
  const { actorUserId: actor, subjectUserId: subject } = entry;
  const unassign = entry.eventType === "conversation_unassigned";
  const first = actor && actor === viewerId ? "You" : (displayName(people, actor) ?? "Someone");
  let rest: string;
  if (unassign && subject !== actor) rest = "unassigned this conversation";
  else if (subject) {
    if (subject === actor) rest = unassign ? "returned this to the team" : "took this conversation";
    else if (subject === viewerId) rest = "assigned this conversation to you";
    else rest = `assigned this conversation to ${displayName(people, subject) ?? "someone"}`;
  } else rest = unassign ? "unassigned this conversation" : "assigned this conversation";
  return { text: `${first} ${rest}`, addressedToViewer: !unassign && subject !== null && subject === viewerId && actor !== viewerId };
}
