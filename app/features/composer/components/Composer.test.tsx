import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { upsertSnippet } from "../../../lib/db";
import { bumpDatabaseGeneration } from "../../../lib/db/access/generation";
import { useEmptyDatabase } from "../../../lib/db/testing";
import * as toasts from "../../../ui/foundations/toastStore";
import { Composer, type ComposerProps, type SendOutcome } from "./Composer";

useEmptyDatabase();
beforeEach(() => bumpDatabaseGeneration());

beforeAll(() => {
  let n = 0;
  URL.createObjectURL = vi.fn(() => `blob:preview-${++n}`);
  URL.revokeObjectURL = vi.fn();
});

const picture = (name: string, size = 10) => new File([new Uint8Array(size)], name, { type: "image/png" });

function deferred() {
  let resolve!: (outcome: SendOutcome) => void;
  const promise = new Promise<SendOutcome>((r) => (resolve = r));
  return { promise, resolve };
}

function setup(props: Partial<ComposerProps> = {}) {
  const onSend = vi.fn<ComposerProps["onSend"]>(async () => ({ success: true }));
  const sendTyping = vi.fn(() => true);
  render(<Composer onSend={onSend} sendTyping={sendTyping} conversationId="conv_1" {...props} />);
  const box = screen.getByRole("textbox") as HTMLTextAreaElement;
  const type = (text: string) => fireEvent.change(box, { target: { value: text, selectionStart: text.length } });
  return { onSend: (props.onSend as typeof onSend) ?? onSend, sendTyping, box, type };
}

const drop = (files: File[]) => {
  const target = document.querySelector("[data-composer] > div")!;
  const dataTransfer = { types: ["Files"], files, dropEffect: "none" };
  fireEvent.dragEnter(target, { dataTransfer });
  fireEvent.drop(target, { dataTransfer });
};

describe("keys", () => {
  it.each([
    ["Enter in an empty composer", "", { key: "Enter" }],
    ["blanks only", "   ", { key: "Enter" }],
    ["Shift+Enter", "Hello", { key: "Enter", shiftKey: true }],
    ["Enter while an input method composes", "にほん", { key: "Enter", isComposing: true }],
    ["Enter that commits an input method (key code 229)", "にほん", { key: "Enter", keyCode: 229 }],
  ])("%s sends nothing", (_name, text, key) => {
    const { onSend, box, type } = setup();
    if (text) type(text);
    const used = !fireEvent.keyDown(box, key);
    expect(onSend).not.toHaveBeenCalled();
    // Shift+Enter is left to the text box, which adds the line.
    if ("shiftKey" in key) expect(used).toBe(false);
  });

  it("Enter sends the trimmed text and empties the draft", async () => {
    const { onSend, box, type, sendTyping } = setup();
    type("  Hello there  ");
    fireEvent.keyDown(box, { key: "Enter" });
    await waitFor(() => expect(onSend).toHaveBeenCalledWith("Hello there", []));
    expect(box.value).toBe("");
    expect(sendTyping.mock.calls).toEqual([
      ["conv_1", false],
      ["conv_1", true],
    ]);
  });

  it("does not send while disabled or while the caller is busy", () => {
    for (const props of [{ disabled: true }, { busy: true }]) {
      const { onSend, box, type } = setup(props);
      type("Hi");
      fireEvent.keyDown(box, { key: "Enter" });
      expect(onSend).not.toHaveBeenCalled();
      document.body.innerHTML = "";
    }
  });
});

describe("a failed send", () => {
  it("puts the text back", async () => {
    const { box, type } = setup({ onSend: vi.fn(async () => ({ success: false, error: "No" })) });
    type("First try");
    fireEvent.keyDown(box, { key: "Enter" });
    await waitFor(() => expect(box.value).toBe("First try"));
  });

  it("keeps what was typed during the attempt", async () => {
    const attempt = deferred();
    const { box, type } = setup({ onSend: vi.fn(() => attempt.promise) });
    type("First try");
    fireEvent.keyDown(box, { key: "Enter" });
    expect(box.value).toBe("");
    type("Something new");
    await act(async () => attempt.resolve({ success: false }));
    expect(box.value).toBe("Something new");
  });

  it("refuses a second send while the first runs", async () => {
    const attempt = deferred();
    const onSend = vi.fn(() => attempt.promise);
    const { box, type } = setup({ onSend });
    type("One");
    fireEvent.keyDown(box, { key: "Enter" });
    type("Two");
    fireEvent.keyDown(box, { key: "Enter" });
    expect(onSend).toHaveBeenCalledTimes(1);
    await act(async () => attempt.resolve({ success: true }));
  });

  it.each([
    ["none were added meanwhile", [], ["a.png", "b.png"]],
    ["one was added meanwhile", [picture("new.png")], ["new.png"]],
  ])("puts the attachments back only if %s", async (_name, added, shown) => {
    const attempt = deferred();
    const onSend = vi.fn(() => attempt.promise);
    setup({ onSend, enableAttach: true });
    drop([picture("a.png"), picture("b.png")]);
    fireEvent.click(screen.getByRole("button", { name: "Send 2" }));
    expect(onSend).toHaveBeenCalledWith("", [expect.objectContaining({ name: "a.png" }), expect.objectContaining({ name: "b.png" })]);
    if (added.length) drop(added);
    await act(async () => attempt.resolve({ success: false }));
    expect(screen.queryAllByRole("img").map((i) => i.getAttribute("alt"))).toEqual(shown);
  });
});

describe("files", () => {
  it("keeps 10 of 12 dropped pictures and then disables attaching", () => {
    setup({ enableAttach: true });
    drop(Array.from({ length: 12 }, (_, i) => picture(`p${i}.png`)));
    expect(screen.getAllByRole("button", { name: "Remove attachment" })).toHaveLength(10);
    expect(screen.getByRole("button", { name: "Attach photo" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Send 10" })).toBeEnabled();
  });

  it("shows what a drop attaches while files are over it", () => {
    setup({ enableAttach: true, attachAccept: "" });
    const target = document.querySelector("[data-composer] > div")!;
    fireEvent.dragEnter(target, { dataTransfer: { types: ["Files"], files: [] } });
    expect(screen.getByText("Drop to attach — photos, videos and documents")).toBeInTheDocument();
    fireEvent.dragLeave(target, { dataTransfer: { types: ["Files"], files: [] } });
    expect(screen.queryByText(/Drop to attach/)).toBeNull();
    expect(screen.getByRole("button", { name: "Attach a file" })).toBeEnabled();
  });

  it("takes no drop while disabled or without attachments", () => {
    for (const props of [{ enableAttach: true, disabled: true }, { enableAttach: false }]) {
      setup(props);
      drop([picture("a.png")]);
      expect(screen.queryByRole("button", { name: "Remove attachment" })).toBeNull();
      document.body.innerHTML = "";
    }
  });

  it("refuses a file over the size limit, keeping the others, and says so", () => {
    const shown = vi.spyOn(toasts, "error");
    setup({ enableAttach: true, maxAttachmentBytes: 100 });
    drop([picture("small.png"), picture("huge.png", 101)]);
    expect(screen.getAllByRole("img").map((i) => i.getAttribute("alt"))).toEqual(["small.png"]);
    expect(shown).toHaveBeenCalledWith("“huge.png” is larger than 100 B, so it wasn't attached.");
  });

  it("limits files by type when the limit is a rule", () => {
    setup({ enableAttach: true, attachAccept: "", maxAttachmentBytes: (f) => (f.type.startsWith("image/") ? 100 : 1000) });
    drop([picture("big.png", 101), new File([new Uint8Array(500)], "doc.pdf", { type: "application/pdf" })]);
    expect(screen.getAllByRole("button", { name: "Remove attachment" })).toHaveLength(1);
    expect(screen.getByText("doc.pdf")).toBeTruthy();
  });

  it("a send that stopped part way gives back only what did not go", async () => {
    const files = [picture("1.png"), picture("2.png"), picture("3.png")];
    const onSend = vi.fn<ComposerProps["onSend"]>(async (_text, sent) => ({ success: false, error: "Upload failed", unsent: { text: null, files: sent.slice(1) } }));
    const { type, box } = setup({ enableAttach: true, onSend });
    drop(files);
    type("Caption");
    fireEvent.keyDown(box, { key: "Enter" });
    await waitFor(() => expect(onSend).toHaveBeenCalled());
    await waitFor(() => expect(screen.getAllByRole("img").map((i) => i.getAttribute("alt"))).toEqual(["2.png", "3.png"]));
    expect(box.value).toBe("");
  });

  it("a paste of accepted files attaches them instead of pasting text", () => {
    const { box } = setup({ enableAttach: true });
    const pasted = !fireEvent.paste(box, { clipboardData: { files: [picture("clip.png"), new File(["x"], "a.txt", { type: "text/plain" })] } });
    expect(pasted).toBe(true);
    expect(screen.getAllByRole("img").map((i) => i.getAttribute("alt"))).toEqual(["clip.png"]);
    const plain = !fireEvent.paste(box, { clipboardData: { files: [new File(["x"], "a.txt", { type: "text/plain" })] } });
    expect(plain).toBe(false);
  });

  it("a removed attachment releases its preview", () => {
    setup({ enableAttach: true });
    drop([picture("a.png")]);
    fireEvent.click(screen.getByRole("button", { name: "Remove attachment" }));
    expect(URL.revokeObjectURL).toHaveBeenCalled();
    expect(screen.queryByRole("img")).toBeNull();
  });
});

describe("voice notes and the send button", () => {
  it("offers recording only while the draft is empty", () => {
    const { type } = setup({ onSendVoiceNote: vi.fn(async () => ({ success: true })) });
    expect(screen.getByRole("button", { name: "Record a voice note" })).toBeInTheDocument();
    type("Hi");
    expect(screen.queryByRole("button", { name: "Record a voice note" })).toBeNull();
    expect(screen.getByRole("button", { name: "Send" })).toBeEnabled();
  });

  it("says how to allow a refused microphone and stays usable for text", async () => {
    const device = { open: vi.fn(async () => Promise.reject(new Error("denied"))) };
    const { box } = setup({ onSendVoiceNote: vi.fn(async () => ({ success: true })), voiceDevice: device });
    fireEvent.click(screen.getByRole("button", { name: "Record a voice note" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Quillmere can't hear your microphone. Allow it in your browser's site settings, then press the mic again.");
    expect(box).toBeEnabled();
  });
});

describe("the snippets menu", () => {
  const snippetRecord = (id: string, name: string, body: string, at: string, number_ids: string[] = []) => ({
    id,
    team_id: "team_1",
    owner_id: null,
    visibility: "team",
    name,
    body,
    number_ids,
    created_at: at,
    updated_at: at,
  });

  async function withSnippets() {
    await upsertSnippet(snippetRecord("s_hours", "Hours", "We are open 9 to 5.", "2024-01-01T00:00:00Z"));
    await upsertSnippet(snippetRecord("s_hi", "Greeting", "Hi {{first_name | there}} , how can I help?", "2024-01-02T00:00:00Z"));
    await upsertSnippet(snippetRecord("s_b", "Other line", "Only on B", "2024-01-03T00:00:00Z", ["pn_b"]));
    const ctx = setup({ snippets: { phoneNumberId: "pn_a", fields: {} } });
    return ctx;
  }

  const options = () => screen.queryAllByRole("option").map((o) => o.textContent);

  it("lists the snippets on offer, newest first, and Enter takes the highlighted one filled", async () => {
    const { box, type, onSend } = await withSnippets();
    type("/");
    await waitFor(() => expect(options()).toHaveLength(2));
    expect(options()[0]).toContain("Greeting");
    expect(screen.getByText("↑↓ navigate")).toBeInTheDocument();
    fireEvent.keyDown(box, { key: "ArrowDown" });
    fireEvent.keyDown(box, { key: "ArrowDown" });
    fireEvent.keyDown(box, { key: "Enter" });
    expect(box.value).toBe("Hi there, how can I help?");
    expect(onSend).not.toHaveBeenCalled();
    expect(screen.queryByRole("listbox")).toBeNull();
  });

  it("ArrowUp wraps and Tab takes", async () => {
    const { box, type } = await withSnippets();
    type("Note: /");
    await waitFor(() => expect(options()).toHaveLength(3));
    // The draft gives a first item that saves it.
    expect(options()[0]).toBe("Save this draft as a snippet");
    fireEvent.keyDown(box, { key: "ArrowUp" });
    fireEvent.keyDown(box, { key: "Tab" });
    expect(box.value).toBe("Note: We are open 9 to 5.");
  });

  it("Escape closes the menu until the query changes", async () => {
    const { box, type } = await withSnippets();
    type("/h");
    await waitFor(() => expect(options().length).toBeGreaterThan(0));
    fireEvent.keyDown(box, { key: "Escape" });
    expect(screen.queryByRole("listbox")).toBeNull();
    // Enter now sends again rather than taking an item.
    type("/hou");
    await waitFor(() => expect(options()).toHaveLength(1));
    expect(options()[0]).toContain("Hours");
  });

  it("a query matching nothing offers to make a snippet of the draft", async () => {
    const { box, type } = await withSnippets();
    type("Thanks! /pricing");
    await waitFor(() => expect(options()).toEqual(["Create “pricing” from what you’ve typed"]));
    expect(screen.queryByText("↑↓ navigate")).toBeNull();
    expect(screen.getByText("↵ create")).toBeInTheDocument();
    fireEvent.keyDown(box, { key: "Enter" });
    expect(box.value).toBe("Thanks! ");
    const dialog = await screen.findByRole("dialog", { name: "New snippet" });
    expect(dialog.querySelector("input")).toHaveValue("pricing");
    expect(dialog.querySelector("textarea")).toHaveValue("Thanks!");
  });

  it("a slash right after a letter opens nothing", async () => {
    const { type } = await withSnippets();
    type("and/");
    await act(async () => undefined);
    expect(screen.queryByRole("listbox")).toBeNull();
  });

  it("the button puts a slash after a space", async () => {
    const { box, type } = await withSnippets();
    type("Hi");
    fireEvent.click(screen.getByRole("button", { name: "Insert a snippet" }));
    expect(box.value).toBe("Hi /");
  });

  it("offers nothing without a snippets context", async () => {
    const { type } = setup();
    type("/");
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(screen.queryByRole("button", { name: "Insert a snippet" })).toBeNull();
  });
});
