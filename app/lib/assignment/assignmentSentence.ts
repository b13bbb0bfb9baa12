// The one-line sentence an assignment event reads as: in a thread, in the
// comments panel and as an inbox row's preview. Named people are parts of
// their own, so a screen can link them.

export type SentencePart = { kind: "text"; text: string } | { kind: "person"; userId: string; name: string };

export interface AssignmentEventInput {
  eventType: string;
  actorUserId: string | null;
  subjectUserId: string | null;
}

export interface AssignmentSentence {
  parts: SentencePart[];
  text: string;
  /** An assignment to the viewer made by someone else. */
  toViewer: boolean;
}

export const isAssignmentEvent = (eventType: string) => eventType === "conversation_assigned" || eventType === "conversation_unassigned";

export function assignmentSentence(
  event: AssignmentEventInput,
  viewerId: string | null,
  nameOf: (userId: string) => string | null | undefined,
): AssignmentSentence {
  const actor = event.actorUserId || null;
  const subject = event.subjectUserId || null;
  const unassign = event.eventType === "conversation_unassigned";
  const isViewer = (id: string | null) => id !== null && viewerId !== null && id === viewerId;
  const parts: SentencePart[] = [];

  const actorName = actor ? nameOf(actor) : null;
  if (isViewer(actor)) parts.push({ kind: "text", text: "You" });
  else if (actor && actorName) parts.push({ kind: "person", userId: actor, name: actorName });
  else parts.push({ kind: "text", text: "Someone" });

  if (unassign && subject !== actor) {
    parts.push({ kind: "text", text: "unassigned this conversation" });
  } else if (subject) {
    if (subject === actor) parts.push({ kind: "text", text: unassign ? "returned this to the team" : "took this conversation" });
    else if (isViewer(subject)) parts.push({ kind: "text", text: "assigned this conversation to you" });
    else {
      parts.push({ kind: "text", text: "assigned this conversation to" });
      const subjectName = nameOf(subject);
      parts.push(subjectName ? { kind: "person", userId: subject, name: subjectName } : { kind: "text", text: "someone" });
    }
  } else {
    parts.push({ kind: "text", text: unassign ? "unassigned this conversation" : "assigned this conversation" });
  }

  return {
    parts,
    text: parts.map((p) => (p.kind === "text" ? p.text : p.name)).join(" "),
    toViewer: !unassign && isViewer(subject) && !isViewer(actor),
  };
}
