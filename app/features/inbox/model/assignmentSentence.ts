// The one-line sentence a conversation's assignment event reads as.

export interface AssignmentEvent {
  eventType: string | null | undefined;
  actorUserId: string | null | undefined;
  subjectUserId: string | null | undefined;
}

export interface SentenceParts {
  /** "You", the actor's name or "Someone". */
  who: string;
  /** The rest after the first part. */
  rest: string;
  /** The subject's name when the sentence ends with it. */
  subject: string | null;
  /** An assignment to the viewer by someone else. */
  addressedToViewer: boolean;
}

export function assignmentSentenceParts(event: AssignmentEvent, viewerId: string | null, nameOf: (userId: string) => string | null): SentenceParts {
  const actor = event.actorUserId || null;
  const subject = event.subjectUserId || null;
  const unassign = event.eventType === "conversation_unassigned";
  const who = actor !== null && actor === viewerId ? "You" : (actor !== null ? nameOf(actor) : null) || "Someone";
  let rest: string;
  let subjectName: string | null = null;
  if (unassign && subject !== null && subject !== actor) rest = "unassigned this conversation";
  else if (subject !== null) {
    if (subject === actor) rest = unassign ? "returned this to the team" : "took this conversation";
    else if (subject === viewerId) rest = "assigned this conversation to you";
    else {
      subjectName = nameOf(subject) || "someone";
      rest = "assigned this conversation to";
    }
  } else rest = unassign ? "unassigned this conversation" : "assigned this conversation";
  const addressedToViewer = !unassign && subject !== null && subject === viewerId && actor !== viewerId;
  return { who, rest, subject: subjectName, addressedToViewer };
}

export function assignmentSentence(event: AssignmentEvent, viewerId: string | null, nameOf: (userId: string) => string | null): string {
  const parts = assignmentSentenceParts(event, viewerId, nameOf);
  return [parts.who, parts.rest, parts.subject].filter(Boolean).join(" ");
}
