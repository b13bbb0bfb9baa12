// The stand-in's open "/ws" sockets, told apart by who opened them: the
// pages' socket comes from the web view with an Origin, the shell's ring
// listener is a native client and sends none.
export interface OpenSocket {
  number: number;
  origin: string | null;
  userAgent: string | null;
  authenticated: boolean;
}

export async function openSockets(serviceUrl: string): Promise<OpenSocket[]> {
  // A connection of its own, as every control call (harness/control.ts).
  const res = await fetch(`${serviceUrl}/__control/ws/connections`, { headers: { Connection: "close" } });
  if (!res.ok) throw new Error(`ws/connections answered ${res.status}`);
  return ((await res.json()) as { connections: OpenSocket[] }).connections;
}

/** The shell's listener sockets that the service has authenticated. */
export async function listenerSockets(serviceUrl: string): Promise<OpenSocket[]> {
  return (await openSockets(serviceUrl)).filter((s) => s.origin === null && s.authenticated);
}
