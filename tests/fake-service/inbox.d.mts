type Answer = [number, any];
type Handler = (ctx: any) => Answer;
export function createInboxArea(deps: any): {
  handlers: { moveConversation: Handler; moveConversations: Handler; assignConversation: Handler; assignConversations: Handler };
  control: { "POST inbound": (body: any) => Answer };
  inboundKinds: Record<string, (body: any) => any>;
  seeds: () => any[];
  reset: () => void;
};
