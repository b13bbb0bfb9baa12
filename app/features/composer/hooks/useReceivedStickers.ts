// Stickers customers sent in WhatsApp chats: distinct pictures, newest first.
import { useMemo } from "react";
import { Q } from "@nozbe/watermelondb";
import { database, useObservableRecords, type WhatsappMessage } from "../../../lib/db";
import { whatsappMessagesTable } from "../../../lib/db/schema/messages";

export interface ReceivedSticker {
  url: string;
  /** The service's media id, what a sticker send names. */
  mediaId: string | null;
}

interface MediaLike {
  url?: unknown;
  id?: unknown;
}

const stamp = (value: unknown) => (value instanceof Date ? value.getTime() : typeof value === "number" ? value : 0);

export function stickersFromRows(rows: ReadonlyArray<{ media?: unknown; createdAt?: unknown }>): ReceivedSticker[] {
  const sorted = [...rows].sort((a, b) => stamp(b.createdAt) - stamp(a.createdAt));
  const seen = new Set<string>();
  const list: ReceivedSticker[] = [];
  for (const row of sorted) {
    let media: MediaLike | null = null;
    if (typeof row.media === "string") {
      try {
        media = JSON.parse(row.media) as MediaLike;
      } catch {
        media = null;
      }
    } else if (row.media && typeof row.media === "object") media = row.media as MediaLike;
    const url = typeof media?.url === "string" ? media.url : "";
    if (!url || seen.has(url)) continue;
    seen.add(url);
    list.push({ url, mediaId: typeof media?.id === "string" ? media.id : null });
  }
  return list;
}

export function useReceivedStickers(enabled: boolean): ReceivedSticker[] {
  const { records } = useObservableRecords(enabled ? "composer-stickers" : null, () =>
    database.get<WhatsappMessage>(whatsappMessagesTable.name).query(Q.where("message_type", "sticker"), Q.where("direction", "inbound")).observeWithColumns(["media"]),
  );
  return useMemo(() => stickersFromRows(records), [records]);
}
