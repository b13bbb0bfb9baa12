import type { InboxEntry } from "../../../lib/home";
import { Icon } from "../../../ui/icons/Icon";

/** The emoji of an inbox, else its icon (a WhatsApp mark for senders). */
export function InboxIcon({ entry, size = 16 }: { entry: InboxEntry; size?: number }) {
  if (entry.emoji) return <span aria-hidden className="inline-flex w-5 shrink-0 justify-center text-[14px] leading-none">{entry.emoji}</span>;
  return <Icon name={entry.kind === "whatsapp" ? "whatsapp" : "phone"} size={size} className="shrink-0 text-fg-muted" />;
}
