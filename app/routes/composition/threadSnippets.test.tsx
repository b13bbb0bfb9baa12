// A snippet taken in a thread: its names come from the contact saved for the
// thread's number (a WhatsApp chat falls back to its own title) and my_name
// from the signed-in user.
import { renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { fillSnippet } from "../../features/snippets";
import { useThreadSnippetFields } from "./threadSnippets";

const world = vi.hoisted(() => ({ names: new Map<string, string>(), fullName: null as string | null }));
vi.mock("../../features/contacts", () => ({ useContactName: (number: string | null) => (number ? (world.names.get(number) ?? null) : null) }));
vi.mock("../../lib/profile", () => ({ useProfile: () => (world.fullName === null ? null : { fullName: world.fullName }) }));

const ADA = "+15550100201";
const BODY = "Hi {{first_name | there}} {{last_name}}, {{full_name | friend}} — {{my_name | the team}}";

describe("snippet variables in a thread", () => {
  it.each([
    ["a phone thread with a saved contact", ADA, null, { [ADA]: "Ada King Lovell" }, "Demo User", "Hi Ada King Lovell, Ada King Lovell — Demo User"],
    ["a phone thread whose number is not saved has no names", "+15550109999", null, { [ADA]: "Ada King Lovell" }, "Demo User", "Hi there, friend — Demo User"],
    ["a one-word name has no last name", ADA, null, { [ADA]: "Cher" }, "Demo User", "Hi Cher, Cher — Demo User"],
    ["a WhatsApp chat's saved contact wins over its title", "+447700900123", "Priya Raman", { "+447700900123": "Priya Shah" }, "Demo User", "Hi Priya Shah, Priya Shah — Demo User"],
    ["an unsaved WhatsApp chat is named by its title", "+447700900123", "Priya Raman", {}, "Demo User", "Hi Priya Raman, Priya Raman — Demo User"],
    ["no profile name falls back", ADA, null, { [ADA]: "Ada Lovell" }, null, "Hi Ada Lovell, Ada Lovell — the team"],
    ["a blank profile name falls back", null, null, {}, "  ", "Hi there, friend — the team"],
  ])("%s", (_name, number, chatName, names, fullName, expected) => {
    world.names = new Map(Object.entries(names));
    world.fullName = fullName;
    const { result } = renderHook(() => useThreadSnippetFields(number, chatName));
    expect(fillSnippet(BODY, result.current)).toBe(expected);
  });
});
