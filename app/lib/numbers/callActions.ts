// What a number does with a call no one answers, or one out of hours.

/** The choices a call-action menu offers, as {key, label}. */
export function callActionOptions(offerReceptionist: boolean): Array<{ key: string; label: string }> {
  return [
    { key: "voicemail", label: "Voicemail" },
    { key: "end_call", label: "End call" },
    ...(offerReceptionist ? [{ key: "ai_receptionist", label: "AI receptionist" }] : []),
  ];
}

/** The stored call action for a choice: "Voicemail" keeps the greeting already stored for that action. */
export function callActionFor(type: string, storedVoicemailId: string | null): Record<string, unknown> {
  return type === "voicemail" ? { type: "voicemail", voicemail_id: storedVoicemailId } : { type };
}
