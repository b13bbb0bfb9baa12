// The card standing in for the composer while the window is closed.
import type { WaitState } from "./waitState";

export interface PromptCopy {
  title: string;
  body: string;
  button: "Send another template" | "Choose a template";
  quiet: boolean;
}

export function promptCopy(wait: WaitState, closedAt: number | null, name: string, readWhen: (ms: number) => string): PromptCopy {
  if (wait.kind === "read") {
    return { title: `${name} read it ${readWhen(wait.readAt)}`, body: "No reply yet. Another template can go whenever you need it.", button: "Send another template", quiet: true };
  }
  if (wait.kind === "waiting") {
    return { title: `Waiting for ${name} to reply`, body: "Their reply reopens the chat for 24 hours. Until then, only another template can go.", button: "Send another template", quiet: true };
  }
  if (closedAt !== null) {
    return {
      title: `${name} hasn't written in over 24 hours`,
      body: `WhatsApp only lets you start again with a message Meta approved. Once ${name} replies, you can write freely again.`,
      button: "Choose a template",
      quiet: false,
    };
  }
  return {
    title: "Start the conversation with a template",
    body: "WhatsApp needs the first message to a new number to be one Meta approved. Once they reply, you can write freely.",
    button: "Choose a template",
    quiet: false,
  };
}

/** The saved contact's first name, else the conversation's title, else "They". */
export function promptName(savedFirstName: string | null, title: string | null): string {
  return savedFirstName?.trim() || title?.trim() || "They";
}
