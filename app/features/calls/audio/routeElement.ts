/** Sends a media element to a speaker where the browser can choose one; failures are ignored. */
export function routeElement(element: HTMLMediaElement, speakerId: string | null | undefined): void {
  if (!speakerId) return;
  const sink = (element as HTMLMediaElement & { setSinkId?: (id: string) => Promise<void> }).setSinkId;
  if (typeof sink !== "function") return;
  try {
    void sink.call(element, speakerId).catch(() => undefined);
  } catch {
    // routing is best effort
  }
}
