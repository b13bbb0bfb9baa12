// Live reads of the snippets and the workspace numbers they can be kept to.
import { useMemo } from "react";
import { createTableStore, useTableStore, type PhoneNumber, type Snippet } from "../../../lib/db";
import { phoneNumbersTable } from "../../../lib/db/schema/phoneNumbers";
import { snippetsTable } from "../../../lib/db/schema/messages";
import { newestFirst, snippetFromRow, type SnippetEntry } from "../snippetShape";

const snippetsStore = createTableStore<Snippet>(snippetsTable.name, snippetsTable.columns.map((c) => c.name));
const numbersStore = createTableStore<PhoneNumber>(phoneNumbersTable.name, ["phone_number", "name", "emoji"]);

export function useSnippets(): { snippets: SnippetEntry[]; loaded: boolean } {
  const { records, loaded } = useTableStore(snippetsStore);
  const snippets = useMemo(() => newestFirst(records.map(snippetFromRow)), [records]);
  return { snippets, loaded };
}

export interface WorkspaceNumber {
  id: string;
  e164: string;
  name: string | null;
  emoji: string | null;
}

export function useWorkspaceNumbers(): WorkspaceNumber[] {
  const { records } = useTableStore(numbersStore);
  return useMemo(
    () => records.map((r) => ({ id: r.serverId, e164: r.phoneNumber ?? "", name: r.name ?? null, emoji: r.emoji ?? null })),
    [records],
  );
}
