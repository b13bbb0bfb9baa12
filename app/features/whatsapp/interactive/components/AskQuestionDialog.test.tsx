import { act, cleanup, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";

const sendWhatsappMessage = vi.fn();
vi.mock("../../../../lib/api", async (importOriginal) => ({ ...(await importOriginal<object>()), sendWhatsappMessage: (...args: unknown[]) => sendWhatsappMessage(...args) }));

const { AskQuestionDialogHost } = await import("./AskQuestionDialog");
const { openAskQuestion, closeAskQuestion } = await import("../askStore");
const toasts = await import("../../../../ui/foundations/toastStore");

const target = { conversationId: "conv_1", phoneNumberId: null, sender: { id: "wa_1", name: "Shop", wabaId: null }, customer: { number: "15550100411", name: "Priya" } };

afterEach(() => {
  cleanup();
  act(() => closeAskQuestion());
  sendWhatsappMessage.mockReset();
});

describe("the question dialog", () => {
  it("stops an answer at 20 code points and counts an emoji once", async () => {
    const user = userEvent.setup();
    render(<AskQuestionDialogHost />);
    act(() => openAskQuestion(target, "buttons"));
    const answer = await screen.findByRole("textbox", { name: "Answer 1" });
    await user.type(answer, "Nineteen characters😀 and more");
    expect(answer).toHaveProperty("value", "Nineteen characters😀");
    expect(screen.getAllByText("20 / 20").length).toBeGreaterThan(0);
  });

  it("an answer can be added up to three and removed down to one", async () => {
    const user = userEvent.setup();
    render(<AskQuestionDialogHost />);
    act(() => openAskQuestion(target, "buttons"));
    await user.click(await screen.findByRole("button", { name: "Add an answer" }));
    expect(screen.queryByRole("button", { name: "Add an answer" })).toBeNull();
    await user.click(screen.getByRole("button", { name: "Remove answer 3" }));
    await user.click(screen.getByRole("button", { name: "Remove answer 2" }));
    expect(screen.queryByRole("button", { name: /^Remove answer/ })).toBeNull();
  });

  it("opening again on a kind starts a fresh draft of that kind", async () => {
    const user = userEvent.setup();
    render(<AskQuestionDialogHost />);
    act(() => openAskQuestion(target, "list"));
    await user.type(await screen.findByRole("textbox", { name: "Message" }), "Which time?");
    act(() => openAskQuestion(target, "link"));
    expect(await screen.findByRole("textbox", { name: "Button text" })).toBeDefined();
    expect(screen.getByRole("textbox", { name: "Message" })).toHaveProperty("value", "");
  });

  it("a failed send stays open and shows the service's words; a success closes", async () => {
    const user = userEvent.setup();
    const shown = vi.spyOn(toasts, "error");
    render(<AskQuestionDialogHost />);
    act(() => openAskQuestion(target, "buttons"));
    await user.type(await screen.findByRole("textbox", { name: "Message" }), " Still on? ");
    await user.type(screen.getByRole("textbox", { name: "Answer 1" }), "Yes");
    sendWhatsappMessage.mockRejectedValueOnce(new Error("The window is closed"));
    await user.click(screen.getByRole("button", { name: "Send" }));
    await waitFor(() => expect(shown).toHaveBeenCalledWith("The window is closed"));
    expect(screen.getByRole("dialog", { name: "Ask a question" })).toBeDefined();
    sendWhatsappMessage.mockResolvedValueOnce({ success: true, data: { id: "wm_1" } });
    await user.click(screen.getByRole("button", { name: "Send" }));
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Ask a question" })).toBeNull());
    expect(sendWhatsappMessage).toHaveBeenLastCalledWith("wa_1", { to: "+15550100411", kind: "buttons", body: "Still on?", buttons: ["Yes"] });
  });
});
