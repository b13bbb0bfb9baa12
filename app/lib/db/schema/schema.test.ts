import { describe, expect, it } from "vitest";
import { schema, tableDefinitions } from ".";

// The tables and columns as declared, one line per column; compared against a
// reviewed listing so that any schema change is a visible, deliberate diff.
function listing(): string {
  return tableDefinitions
    .map(
      (t) =>
        `${t.name}\n` +
        t.columns.map((c) => `  ${c.name} ${c.type}${c.isOptional ? " optional" : ""}${c.isIndexed ? " indexed" : ""}`).join("\n"),
    )
    .join("\n");
}

describe("schema", () => {
  it("matches the reviewed listing of tables and columns", async () => {
    await expect(`version ${schema.version}\n${listing()}\n`).toMatchFileSnapshot("./schema.snapshot.txt");
  });

  it("indexes server_id wherever a table has it", () => {
    for (const t of tableDefinitions) {
      const serverId = t.columns.find((c) => c.name === "server_id");
      if (serverId) expect(serverId.isIndexed, t.name).toBe(true);
    }
  });
});
