import { describe, expect, it } from "vitest";
import { noteSave } from "./noteRules";

describe("saving the note editor", () => {
  it.each<[string, string, string | null, ReturnType<typeof noteSave>]>([
    ["text saves", "<p>Call back</p>", null, { kind: "save", body: "<p>Call back</p>" }],
    ["text replaces a note", "<p>Call back</p>", "cn_1", { kind: "save", body: "<p>Call back</p>" }],
    ["an empty editor removes the note", "<p></p>", "cn_1", { kind: "delete", noteId: "cn_1" }],
    ["blank space removes the note", "<p>&nbsp; </p><p><br></p>", "cn_1", { kind: "delete", noteId: "cn_1" }],
    ["an empty editor without a note sends nothing", "", null, { kind: "nothing" }],
    ["an empty list without a note sends nothing", "<ul><li><p></p></li></ul>", null, { kind: "nothing" }],
  ])("%s", (_, html, noteId, step) => expect(noteSave(html, noteId)).toEqual(step));
});
