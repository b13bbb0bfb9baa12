import { useEffect, useState, type ReactNode } from "react";
import { homeNavStore } from "../../../lib/home/homeNavStore";
import { ConversationThread } from "./ConversationThread";

interface AddressedThread {
  conversationId: string | null;
  teammateUserId: string | null;
  seenAt: number | null;
}

function readAddress(): AddressedThread | null {
  if (typeof window === "undefined") return null;
  const params = new URLSearchParams(window.location.search);
  const conversationId = params.get("thread");
  const teammateUserId = params.get("teammate");
  if (!conversationId && !teammateUserId) return null;
  const entry = params.get("entry");
  if (entry) homeNavStore.setState({ scrollToEntrySid: entry });
  const seen = params.get("seen");
  const seenAt = seen ? new Date(seen).getTime() : NaN;
  return { conversationId, teammateUserId, seenAt: Number.isFinite(seenAt) ? seenAt : null };
}

/**
 * A thread opened by the page's address ("?thread=<conversation id>", or
 * "?teammate=<user id>"; "&entry=<server id>" opens it at that entry and
 * "&seen=<time>" places "New"), shown in place of `fallback` until the
 * inbox lists open threads themselves.
 */
export function ThreadFromAddress({ fallback }: { fallback: ReactNode }) {
  const [address, setAddress] = useState<AddressedThread | null>(null);
  useEffect(() => {
    setAddress(readAddress());
  }, []);
  if (!address) return <>{fallback}</>;
  return <ConversationThread conversationId={address.conversationId} teammateUserId={address.teammateUserId} seenAt={address.seenAt} />;
}
