/** One ring on offer to the user, as the calling engine handles it. */
export interface InboundRing {
  ringId: string;
  callerName: string;
  callerNumber: string;
  /** Base URL (http or https) of the ring's call node. */
  nodeUrl: string;
  issuedAt: string | null;
  queue: { emoji?: string; name?: string } | null;
  context: Record<string, unknown> | null;
  /** When the media leg is negotiated: once answered, or while it still rings. */
  legSetup: "after_answer" | "while_ringing";
}

/** A ring as the shell's commands and events pass it. */
export interface ShellRing {
  ring_id: string;
  caller_name?: string;
  caller_number?: string;
  external_url: string;
}
