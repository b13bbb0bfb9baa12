// Addresses the service hands the page to open (a file, a provider's sign-in
// page) open only when they are https, or on the service's own address.

export function openableAddress(raw: unknown, serviceBase: string | null = null): string | null {
  if (typeof raw !== "string" || raw === "") return null;
  let url: URL;
  try {
    url = new URL(raw);
  } catch {
    return null;
  }
  if (url.protocol === "https:") return url.href;
  if (serviceBase) {
    try {
      const own = new URL(serviceBase);
      if ((url.protocol === "http:" || url.protocol === "https:") && url.origin === own.origin) return url.href;
    } catch {
      return null;
    }
  }
  return null;
}

/** A new browser window without a link back to this page (in the shell, the system browser). */
export function openOutside(address: string): void {
  window.open(address, "_blank", "noopener,noreferrer");
}
