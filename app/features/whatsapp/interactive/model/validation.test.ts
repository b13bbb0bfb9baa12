import { describe, expect, it } from "vitest";
import { codePointLength, cutAt } from "./codePoints";
import { addAnswer, addOption, addSection, canAddOption, freshDraft, optionCount, removeAnswer, removeOption, showsSectionTitle, type QuestionDraft } from "./draft";
import { questionPayload, questionProblem } from "./validation";

const draft = (kind: QuestionDraft["kind"], over: Partial<QuestionDraft> = {}): QuestionDraft => ({ ...freshDraft(kind), body: "Does Tuesday work?", ...over });
const twenty = "a".repeat(20);

describe("validation, first failing rule wins", () => {
  it.each<[string, QuestionDraft, string | null]>([
    ["blank body before everything", draft("buttons", { body: "  ", header: "x".repeat(61) }), "Write the message"],
    ["a buttons body over 1024", draft("buttons", { body: "x".repeat(1025) }), "The message is too long"],
    ["a list body of 4096 is fine", draft("list", { body: "x".repeat(4096), listButton: "Pick", sections: [{ title: "", options: [{ title: "10:00", description: "" }] }] }), null],
    ["a list body over 4096", draft("list", { body: "x".repeat(4097) }), "The message is too long"],
    ["a footer over 60", draft("buttons", { footer: "x".repeat(61), buttons: ["Yes"] }), "The header or footer is too long"],
    ["no answer", draft("buttons", { buttons: [" ", ""] }), "Add at least one answer"],
    ["an answer over 20", draft("buttons", { buttons: [twenty + "b"] }), "An answer is too long"],
    ["\"Yes\" and \"Yes \"", draft("buttons", { buttons: ["Yes", "Yes "] }), "Two answers say the same thing"],
    ["two different answers", draft("buttons", { buttons: ["Yes", "No"] }), null],
    ["a blank menu button", draft("list", { listButton: " " }), "Name the menu button"],
    ["no titled option", draft("list", { listButton: "Pick" }), "Add at least one option"],
    [
      "two sections, one untitled",
      draft("list", { listButton: "Pick", sections: [{ title: "Tuesday", options: [{ title: "10:00", description: "" }] }, { title: " ", options: [{ title: "11:00", description: "" }] }] }),
      "Each section needs a title once there are two",
    ],
    ["one untitled section", draft("list", { listButton: "Pick", sections: [{ title: "", options: [{ title: "10:00", description: "" }] }] }), null],
    ["a blank link button", draft("link", { url: "https://a.b" }), "Name the button"],
    ...(["ftp://a.b", "https://", "https://localhost", "https://a.", "example.com"].map((url) => [`the address ${url}`, draft("link", { linkText: "View", url }), "Add a web address"]) as Array<[string, QuestionDraft, string]>),
    ["an http address", draft("link", { linkText: "View", url: "http://shop.test/b" }), null],
  ])("%s", (_, d, problem) => {
    expect(questionProblem(d)).toBe(problem);
  });
});

describe("payloads", () => {
  it("buttons: texts trimmed, blank answers and optional parts left out", () => {
    expect(questionPayload(draft("buttons", { body: "  Works? ", header: " ", footer: " Shop ", buttons: [" Yes ", " ", "No"] }))).toEqual({ kind: "buttons", body: "Works?", footer: "Shop", buttons: ["Yes", "No"] });
  });

  it("list: untitled options and emptied sections left out, blank section titles and descriptions dropped", () => {
    const d = draft("list", {
      header: " Times ",
      listButton: " Choose a time ",
      sections: [
        { title: " Tuesday ", options: [{ title: " 10:00 ", description: " Morning " }, { title: " ", description: "ignored" }] },
        { title: "Empty", options: [{ title: "", description: "" }] },
        { title: " ", options: [{ title: "12:00", description: " " }] },
      ],
    });
    expect(questionPayload(d)).toEqual({
      kind: "list",
      body: "Does Tuesday work?",
      header: "Times",
      button: "Choose a time",
      sections: [{ title: "Tuesday", rows: [{ title: "10:00", description: "Morning" }] }, { rows: [{ title: "12:00" }] }],
    });
  });

  it("link", () => {
    expect(questionPayload(draft("link", { linkText: " View booking ", url: " https://shop.test/b/1 " }))).toEqual({ kind: "link", body: "Does Tuesday work?", button: "View booking", url: "https://shop.test/b/1" });
  });
});

describe("editing rules", () => {
  it("answers: add until three, remove while two or more", () => {
    let d = freshDraft("buttons");
    d = addAnswer(addAnswer(d));
    expect(d.buttons).toHaveLength(3);
    d = removeAnswer(removeAnswer(d, 0), 0);
    expect(d.buttons).toHaveLength(1);
    expect(removeAnswer(d, 0).buttons).toHaveLength(1);
  });

  it("the eleventh option cannot be added in any section", () => {
    let d = freshDraft("list");
    for (let i = 0; i < 4; i++) d = addOption(d, 0);
    d = addSection(d);
    for (let i = 0; i < 3; i++) d = addOption(d, 1);
    expect(optionCount(d)).toBe(10);
    expect(canAddOption(d)).toBe(false);
    expect(optionCount(addOption(d, 0))).toBe(10);
    expect(optionCount(addOption(d, 1))).toBe(10);
    expect(addSection(d).sections).toHaveLength(2);
  });

  it("an option is removable while its section has two; a section title shows with two sections or a title", () => {
    let d = freshDraft("list");
    d = removeOption(d, 0, 0);
    expect(d.sections[0]!.options).toHaveLength(1);
    expect(removeOption(d, 0, 0).sections[0]!.options).toHaveLength(1);
    expect(showsSectionTitle(d, 0)).toBe(false);
    expect(showsSectionTitle({ ...d, sections: [{ ...d.sections[0]!, title: "Tue" }] }, 0)).toBe(true);
    const two = addSection(d);
    expect(two.sections[1]!.options).toHaveLength(1);
    expect(showsSectionTitle(two, 0)).toBe(true);
  });
});

describe("limits by code point", () => {
  it.each([
    ["plain", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"],
    ["an emoji at the cut", "Nineteen characters😀 more", "Nineteen characters😀"],
    ["emoji count once", "😀".repeat(25), "😀".repeat(20)],
  ])("%s", (_, typed, kept) => {
    expect(cutAt(typed, 20)).toBe(kept);
    expect(codePointLength(cutAt(typed, 20))).toBe(20);
  });
});
