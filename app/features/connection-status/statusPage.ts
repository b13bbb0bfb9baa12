/** The service's public status page; a setting of the build. */
export const STATUS_PAGE_URL: string =
  (import.meta.env.VITE_STATUS_PAGE_URL as string | undefined) || "https://status.quillmere.com";

/** "Lost connection" in the detail card. */
export function lostAtLabel(lostAt: number | null, now: number): string {
  if (lostAt === null) return "—";
  const elapsed = now - lostAt;
  if (elapsed < 60_000) return "Just now";
  if (elapsed < 3_600_000) return `${Math.floor(elapsed / 60_000)}m ago`;
  if (elapsed < 86_400_000) return `${Math.floor(elapsed / 3_600_000)}h ago`;
  return new Date(lostAt).toLocaleDateString();
}
