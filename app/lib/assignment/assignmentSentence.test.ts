import { describe, expect, it } from "vitest";
import { assignmentSentence } from "./assignmentSentence";

const names: Record<string, string> = { me: "Dana Reyes", ana: "Ana Ruiz", ben: "Ben Okafor" };
const nameOf = (id: string) => names[id] ?? null;
const A = "conversation_assigned";
const U = "conversation_unassigned";

describe("assignment sentence", () => {
  it.each([
    ["the viewer took it", A, "me", "me", "me", "You took this conversation", false],
    ["a teammate took it", A, "ana", "ana", "me", "Ana Ruiz took this conversation", false],
    ["assigned to the viewer", A, "ana", "me", "me", "Ana Ruiz assigned this conversation to you", true],
    ["assigned to another teammate", A, "ana", "ben", "me", "Ana Ruiz assigned this conversation to Ben Okafor", false],
    ["assigned by the viewer to another", A, "me", "ben", "me", "You assigned this conversation to Ben Okafor", false],
    ["assigned to someone unknown", A, "ana", "ghost", "me", "Ana Ruiz assigned this conversation to someone", false],
    ["no actor", A, null, "ben", "me", "Someone assigned this conversation to Ben Okafor", false],
    ["an actor nobody can name", A, "ghost", "ben", "me", "Someone assigned this conversation to Ben Okafor", false],
    ["assigned without a subject", A, "ana", null, "me", "Ana Ruiz assigned this conversation", false],
    ["unassigning another person", U, "ana", "ben", "me", "Ana Ruiz unassigned this conversation", false],
    ["unassigning the viewer", U, "ana", "me", "me", "Ana Ruiz unassigned this conversation", false],
    ["the assignee returns it", U, "ben", "ben", "me", "Ben Okafor returned this to the team", false],
    ["the viewer returns it", U, "me", "me", "me", "You returned this to the team", false],
    ["unassigned without a subject", U, null, null, "me", "Someone unassigned this conversation", false],
  ])("%s", (_name, eventType, actor, subject, viewer, text, toViewer) => {
    const sentence = assignmentSentence({ eventType, actorUserId: actor, subjectUserId: subject }, viewer, nameOf);
    expect(sentence.text).toBe(text);
    expect(sentence.toViewer).toBe(toViewer);
  });

  it("makes every named teammate a person part and never the viewer", () => {
    const sentence = assignmentSentence({ eventType: A, actorUserId: "ana", subjectUserId: "ben" }, "me", nameOf);
    expect(sentence.parts.filter((p) => p.kind === "person").map((p) => p.kind === "person" && p.userId)).toEqual(["ana", "ben"]);
    const mine = assignmentSentence({ eventType: A, actorUserId: "me", subjectUserId: "me" }, "me", nameOf);
    expect(mine.parts.some((p) => p.kind === "person")).toBe(false);
  });
});
