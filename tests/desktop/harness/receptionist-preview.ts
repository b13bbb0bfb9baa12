/** What the stand-in's receptionist preview runner recorded of each preview call. */
export interface StandInPreview {
  runner_id: string;
  opening: string | null;
  sample_rate: number;
  /** Microphone frames the page sent: all, their sizes in bytes, the loud ones, the unreadable ones. */
  received: number;
  sizes: number[];
  loud: number;
  bad: number;
  /** Voice frames the runner sent the page. */
  sent: number;
  clears: number;
  ended: boolean;
}

/** The previews the stand-in ran, oldest first. */
export async function standInPreviews(serviceUrl: string): Promise<StandInPreview[]> {
  // A connection of its own, as every control call (control.ts).
  const response = await fetch(`${serviceUrl}/__control/calls/previews`, { headers: { Connection: "close" } });
  if (!response.ok) throw new Error(`control GET calls/previews: ${response.status}`);
  return ((await response.json()) as { previews: StandInPreview[] }).previews;
}

/** Tells the stand-in how its next preview goes (the keys of POST /__control/calls/script {preview}). */
export async function scriptPreview(serviceUrl: string, preview: Record<string, unknown>): Promise<void> {
  const response = await fetch(`${serviceUrl}/__control/calls/script`, {
    method: "POST",
    headers: { Connection: "close", "Content-Type": "application/json" },
    body: JSON.stringify({ preview }),
  });
  if (!response.ok) throw new Error(`control POST calls/script: ${response.status} ${await response.text()}`);
}
