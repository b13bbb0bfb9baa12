import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { syncConversationsFromAPI, syncWhatsappMessagesFromAPI, syncWhatsappSendersFromAPI } from "../../../lib/db";
import { bumpDatabaseGeneration } from "../../../lib/db/access/generation";
import { useEmptyDatabase } from "../../../lib/db/testing";
import { setAttentionSource } from "../../../lib/attention";
import { replyStore } from "../model/replyStore";
import { DraftChat } from "./DraftChat";
import { WhatsappFooter, type WhatsappComposerSetup } from "./WhatsappFooter";

const api = vi.hoisted(() => ({ sendWhatsappMessage: vi.fn(), uploadWhatsappMedia: vi.fn(), markWhatsappConversationRead: vi.fn(async () => ({ data: {} })) }));
vi.mock("../../../lib/api", async (original) => ({ ...(await original<object>()), ...api }));

useEmptyDatabase();
beforeEach(() => {
  bumpDatabaseGeneration();
  vi.clearAllMocks();
});

const conversation = (fields: Record<string, unknown>) => ({ id: "c1", kind: "whatsapp", whatsapp_sender_id: "s1", contact_wa_id: "447700900123", title: "Priya Raman", ...fields });

function composer() {
  const seen: { setup: WhatsappComposerSetup | null } = { setup: null };
  const draw = (setup: WhatsappComposerSetup) => {
    seen.setup = setup;
    return (
      <>
        {setup.notice}
        <textarea aria-label={setup.placeholder} disabled={setup.disabled} />
      </>
    );
  };
  return { seen, draw };
}

describe("the WhatsApp footer", () => {
  it("shows the card with its button focused when the window is closed, and keeps the composer mounted but hidden", async () => {
    await syncWhatsappSendersFromAPI([{ id: "s1", display_name: "Support", e164: "+15550100120" }]);
    await syncConversationsFromAPI([conversation({ window_expires_at: new Date(Date.now() - 3_600_000).toISOString() })]);
    const { draw } = composer();
    const onTemplate = vi.fn();
    render(<WhatsappFooter conversationId="c1" composer={draw} onTemplate={onTemplate} />);
    const button = await screen.findByRole("button", { name: "Choose a template" });
    await waitFor(() => expect(document.activeElement).toBe(button));
    expect(screen.getByText("Priya Raman hasn't written in over 24 hours")).toBeTruthy();
    expect((screen.getByLabelText("Message", { selector: "textarea" }) as HTMLTextAreaElement).closest("[hidden]")).not.toBeNull();
    fireEvent.click(button);
    expect(onTemplate).toHaveBeenCalled();
  });

  it("sends a draft through the sender with the reply target and reports the newest incoming as read", async () => {
    await syncWhatsappSendersFromAPI([{ id: "s1", display_name: "Support", e164: "+15550100120" }]);
    await syncConversationsFromAPI([conversation({ window_expires_at: new Date(Date.now() + 3_600_000).toISOString() })]);
    await syncWhatsappMessagesFromAPI([{ id: "m1", conversation_id: "c1", sender_id: "s1", direction: "inbound", message_type: "text", body: "Hi", status: "received", created_at: new Date().toISOString() }]);
    setAttentionSource({ visible: () => true, focused: () => true, listen: () => () => {} });
    replyStore.getState().set("c1", { serverId: "m1", author: "Priya Raman", preview: "Hi" });
    const { seen, draw } = composer();
    render(<WhatsappFooter conversationId="c1" composer={draw} />);
    await screen.findByText(/You can reply freely for another/);
    expect(screen.getByRole("button", { name: "Stop replying" })).toBeTruthy();
    await waitFor(() => expect(api.markWhatsappConversationRead).toHaveBeenCalledWith("s1", "c1"));
    api.sendWhatsappMessage.mockResolvedValue({ data: { id: "m2" } });
    let outcome: unknown;
    await act(async () => {
      outcome = await seen.setup!.onSend("Hello", []);
    });
    expect(outcome).toEqual({ success: true });
    expect(api.sendWhatsappMessage).toHaveBeenCalledWith("s1", { to: "+447700900123", kind: "text", body: "Hello", reply_to: "m1" });
    expect(api.markWhatsappConversationRead).toHaveBeenCalledTimes(1);
    // The send used the reply target, so the bar goes.
    await waitFor(() => expect(screen.queryByRole("button", { name: "Stop replying" })).toBeNull());
    setAttentionSource(null);
  });
});

describe("the draft chat", () => {
  it("says nothing is sent until a template goes, then moves to the conversation once it is indexed", async () => {
    await syncWhatsappSendersFromAPI([{ id: "s1", display_name: "Support", e164: "+15550100120" }]);
    const onOpenConversation = vi.fn();
    render(<DraftChat senderId="s1" contactWaId="447700900123" name="Priya Raman" isSaved onOpenConversation={onOpenConversation} />);
    await screen.findByText("New chat on Support · nothing is sent until a template goes");
    expect(screen.getByText("Start the conversation with a template")).toBeTruthy();
    expect(onOpenConversation).not.toHaveBeenCalled();
    await act(async () => {
      await syncConversationsFromAPI([conversation({ id: "c9", contact_wa_id: "+44 7700 900123" })]);
    });
    await waitFor(() => expect(onOpenConversation).toHaveBeenCalledWith("c9"));
  });

  it.each([
    ["a saved contact", "Priya Raman", true, "Contact Priya Raman"],
    ["an unsaved number", null, false, "Save +44 7700 900123 as a contact"],
  ])("the header's link for %s opens the contact by the number", async (_case, name, isSaved, label) => {
    await syncWhatsappSendersFromAPI([{ id: "s1", display_name: "Support", e164: "+15550100120" }]);
    const onOpenContact = vi.fn();
    render(<DraftChat senderId="s1" contactWaId="447700900123" name={name} isSaved={isSaved} onOpenConversation={vi.fn()} onOpenContact={onOpenContact} />);
    fireEvent.click(await screen.findByRole("button", { name: label }));
    expect(onOpenContact).toHaveBeenCalledWith("+447700900123");
  });
});
