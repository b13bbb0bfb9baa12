// The values a snippet's variables take in a thread's composer: the saved
// contact's name (a WhatsApp chat falls back to the name the chat carries)
// and the viewer's own name.
import { useMemo } from "react";
import { useContactName } from "../../features/contacts";
import { snippetFields, type SnippetFields } from "../../features/snippets";
import { useProfile } from "../../lib/profile";

/**
 * `contactNumber` is the other side's number as the contacts hold it;
 * `chatName` is a WhatsApp chat's own title (phone threads give none: a
 * number without a saved contact has no name values).
 */
export function useThreadSnippetFields(contactNumber: string | null, chatName: string | null = null): SnippetFields {
  const savedName = useContactName(contactNumber);
  const myName = useProfile()?.fullName ?? null;
  return useMemo(() => snippetFields(savedName ?? chatName, myName), [savedName, chatName, myName]);
}
