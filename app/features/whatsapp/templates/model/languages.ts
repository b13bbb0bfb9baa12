// A language by its own name for itself: "es_MX" reads "Español".
import { capitalised } from "./template";

export function languageName(code: string): string {
  const base = code.split(/[_-]/)[0] ?? "";
  if (base === "") return code;
  try {
    const name = new Intl.DisplayNames([base], { type: "language", fallback: "none" }).of(base);
    return name && name.toLowerCase() !== base.toLowerCase() ? capitalised(name) : code;
  } catch {
    return code;
  }
}
