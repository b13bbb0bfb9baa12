/** The error toast's text for a failed send: the returned error, else the kind's own. */
export function sendFailureText(error: string | null | undefined, kind: "message" | "voice" = "message"): string {
  if (error) return error;
  return kind === "voice" ? "Failed to send voice note" : "Failed to send message";
}
