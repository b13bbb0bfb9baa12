// The rows of the three lists, each with its menu.
import { useState, type ReactNode } from "react";
import { useContactMenu } from "../../contacts";
import { Avatar } from "../../../ui/foundations/Avatar";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Menu, MenuItem, MenuSeparator } from "../../../ui/foundations/Menu";
import { Icon } from "../../../ui/icons/Icon";
import type { PhoneInboxItem, TeamInboxItem, WhatsappInboxItem } from "../hooks/useInboxLists";
import type { MoveTarget } from "../model/moveTargets";
import { markConversationRead } from "../unread";
import { MentionBadge, ConversationRowView, UnreadBadge } from "./ConversationRow";
import { MoveToSubmenu } from "./MoveMenu";
import { ActivityGlyph, ActivityTime, AssigneeFace, LiveCallTimer, spaceEmoji, TypingOr } from "./RowParts";

export interface RowContext {
  viewerId: string | null;
  picking: boolean;
  picked: boolean;
  selected: boolean;
  targets: readonly MoveTarget[];
  onActivate: (shift: boolean) => void;
}

function OptionsMenu({ open, onOpenChange, children }: { open: boolean; onOpenChange: (open: boolean) => void; children: ReactNode }) {
  return (
    <Menu
      open={open}
      onOpenChange={onOpenChange}
      align="end"
      trigger={
        <PlainButton
          aria-label="Conversation options"
          className="flex size-7 items-center justify-center rounded-md text-fg-subtle opacity-0 group-hover:opacity-100 hover:bg-hover hover:text-fg focus-visible:opacity-100 data-[popup-open]:opacity-100 max-sm:opacity-100"
        >
          <Icon name="moreHorizontal" size={16} />
        </PlainButton>
      }
    >
      {children}
    </Menu>
  );
}

export function PhoneRow({ item, context, liveSince }: { item: PhoneInboxItem; context: RowContext; liveSince: number | undefined }) {
  const [open, setOpen] = useState(false);
  const contactMenu = useContactMenu({ phoneE164: item.phoneE164, isSaved: item.isSaved, fromPhoneNumberId: item.phoneNumberId });
  const unread = item.unreadCount > 0 || item.mentionCount > 0;
  const activity = item.lastActivity;
  const canMarkRead = unread;
  const line = (
    <TypingOr conversationId={item.id} faces>
      <ActivityGlyph activity={activity} />
      <span className="truncate">{item.commentTip ? `${item.commentTip.actor} commented "${item.commentTip.body}"` : spaceEmoji(item.preview)}</span>
    </TypingOr>
  );
  return (
    <>
      <ConversationRowView
        id={item.id}
        avatar={<Avatar name={item.isSaved ? item.title : null} size={40} />}
        title={item.title}
        unread={unread}
        missed={activity.kind === "call" && activity.missed && !activity.isVoicemail}
        time={<ActivityTime activity={activity} />}
        previewLine={line}
        badges={
          <>
            <MentionBadge count={item.mentionCount} />
            <UnreadBadge count={item.unreadCount} />
            <LiveCallTimer since={liveSince} />
            <AssigneeFace person={item.assignee} />
          </>
        }
        menu={
          <OptionsMenu open={open} onOpenChange={setOpen}>
            {canMarkRead && (
              <MenuItem
                icon={<Icon name="check" size={14} />}
                onSelect={() => void markConversationRead({ phoneNumberId: item.phoneNumberId, contactE164: item.phoneE164, tipMs: Date.parse(activity.at) })}
              >
                Mark as read
              </MenuItem>
            )}
            <MoveToSubmenu targets={context.targets} ids={[item.id]} viewerId={context.viewerId} />
            {(canMarkRead || context.targets.length > 0) && <MenuSeparator />}
            {contactMenu.items}
          </OptionsMenu>
        }
        selected={context.selected}
        picking={context.picking}
        picked={context.picked}
        onActivate={context.onActivate}
        onLongPress={() => setOpen(true)}
      />
      {contactMenu.dialog}
    </>
  );
}

/** WhatsApp and team rows hold only "Move to", and no button without a target. */
function MoveOnlyMenu({ id, context, open, setOpen }: { id: string; context: RowContext; open: boolean; setOpen: (open: boolean) => void }) {
  if (context.targets.length === 0) return null;
  return (
    <OptionsMenu open={open} onOpenChange={setOpen}>
      <MoveToSubmenu targets={context.targets} ids={[id]} viewerId={context.viewerId} />
    </OptionsMenu>
  );
}

export function WhatsappRow({ item, context }: { item: WhatsappInboxItem; context: RowContext }) {
  const [open, setOpen] = useState(false);
  return (
    <ConversationRowView
      id={item.id}
      avatar={<Avatar name={item.isSaved ? item.title : null} size={40} />}
      title={item.title}
      unread={item.unreadCount > 0}
      missed={false}
      time={<ActivityTime activity={item.lastActivity} />}
      previewLine={<span className="truncate">{spaceEmoji(item.preview)}</span>}
      badges={
        <>
          <UnreadBadge count={item.unreadCount} />
          <AssigneeFace person={item.assignee} />
        </>
      }
      menu={<MoveOnlyMenu id={item.id} context={context} open={open} setOpen={setOpen} />}
      selected={context.selected}
      picking={context.picking}
      picked={context.picked}
      onActivate={context.onActivate}
      onLongPress={() => context.targets.length > 0 && setOpen(true)}
    />
  );
}

export function TeamRow({ item, context }: { item: TeamInboxItem; context: RowContext }) {
  const [open, setOpen] = useState(false);
  return (
    <ConversationRowView
      id={item.id}
      avatar={item.isGroup ? <Avatar name={null} size={40} /> : <Avatar name={item.title} photoUrl={item.avatarUrl} teammate size={40} />}
      title={item.title}
      unread={item.unreadCount > 0}
      missed={false}
      time={<ActivityTime activity={item.lastActivity} />}
      previewLine={
        <TypingOr conversationId={item.id} faces={false}>
          <span className="truncate">{spaceEmoji(item.preview)}</span>
        </TypingOr>
      }
      badges={<UnreadBadge count={item.unreadCount} />}
      menu={<MoveOnlyMenu id={item.id} context={context} open={open} setOpen={setOpen} />}
      selected={context.selected}
      picking={context.picking}
      picked={context.picked}
      onActivate={context.onActivate}
      onLongPress={() => context.targets.length > 0 && setOpen(true)}
    />
  );
}
