// The variables a snippet body can hold and how they are filled from the
// conversation: "{{key}}" or "{{key | fallback}}".

export interface SnippetVariable {
  key: string;
  description: string;
}

export const SNIPPET_VARIABLES: readonly SnippetVariable[] = [
  { key: "first_name", description: "The contact’s first name" },
  { key: "last_name", description: "The rest of their name" },
  { key: "full_name", description: "Their name as it is saved" },
  { key: "my_name", description: "Your own name" },
];

/** Values of the variables, by key; a missing or blank value counts as missing. */
export type SnippetFields = Partial<Record<string, string | null | undefined>>;

/** The name fields of a saved contact name (none without one) and the viewer's own name. */
export function snippetFields(contactName: string | null | undefined, myName: string | null | undefined): SnippetFields {
  const fields: SnippetFields = {};
  const words = (contactName ?? "").split(/\s+/).filter(Boolean);
  if (words.length > 0) {
    fields.first_name = words[0];
    fields.last_name = words.slice(1).join(" ");
    fields.full_name = words.join(" ");
  }
  const mine = (myName ?? "").trim();
  if (mine) fields.my_name = mine;
  return fields;
}

const VARIABLE = /\{\{\s*([A-Za-z_][A-Za-z0-9_]*)\s*(?:\|([^}]*))?\}\}/g;

/** The body with every variable replaced by its value, else its fallback, else nothing. */
export function fillSnippet(body: string, fields: SnippetFields): string {
  let replaced = false;
  const filled = body.replace(VARIABLE, (_match, key: string, fallback: string | undefined) => {
    replaced = true;
    const value = (fields[key.toLowerCase()] ?? "").trim();
    if (value) return value;
    return (fallback ?? "").trim();
  });
  if (!replaced) return body;
  return filled.replace(/ {2,}/g, " ").replace(/ +([,.!?;:])/g, "$1");
}
