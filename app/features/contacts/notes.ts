// Rules of the notes list.
import type { TeamUser } from "../../lib/db";
import { memberById, noteAuthorName } from "./teammates";

/** "{author}: {body}", or the body alone when the author is not a member. */
export function noteTooltip(note: { body: string; authorUserId: string }, members: readonly TeamUser[]): string {
  const author = memberById(members, note.authorUserId);
  return author ? `${noteAuthorName(author)}: ${note.body}` : note.body;
}

/** Only the signed-in user's own notes can be edited or deleted. */
export function isOwnNote(note: { authorUserId: string }, userId: string | null): boolean {
  return userId !== null && userId !== "" && note.authorUserId === userId;
}
