import { useState } from "react";
import { Avatar } from "../foundations/Avatar";
import { ActionButton, BigButton, CloseButton } from "../foundations/buttons";
import { ConfirmDialog } from "../foundations/ConfirmDialog";
import { DialogShell } from "../foundations/DialogShell";
import { dndOptions, timedLabel } from "../../lib/profile/doNotDisturb";
import { FadingScroll } from "../foundations/FadingScroll";
import { Field, FooterPrompt, TextArea, TextInput } from "../foundations/fields";
import { EmptyListLine, ListRow } from "../foundations/ListRow";
import { Menu, MenuCheckboxItem, MenuGroupLabel, MenuItem, MenuSeparator, Submenu } from "../foundations/Menu";
import { OverlayDialog } from "../foundations/OverlayDialog";
import { activityLabel, shortAgoLabel } from "../../lib/time/relativeTime";
import { SearchField } from "../foundations/SearchField";
import { SegmentedControl } from "../foundations/SegmentedControl";
import { Select } from "../foundations/Select";
import { formatShortcut } from "../foundations/shortcut";
import { Text } from "../foundations/Text";
import { error, success } from "../foundations/toastStore";
import { Tooltip } from "../foundations/Tooltip";
import { Icon } from "../icons/Icon";
import { KitRow, KitSection } from "./KitSection";

export function TypeAndButtons() {
  return (
    <KitSection title="Text and buttons">
      <KitRow label="Text">
        <Text>Body 14/20</Text>
        <Text size="compact">Compact 13/18</Text>
        <Text size="caption">Caption 12/16</Text>
        <Text size="micro">Micro 11/14</Text>
      </KitRow>
      <KitRow label="ActionButton">
        <ActionButton>Save</ActionButton>
        <ActionButton variant="secondary">Cancel</ActionButton>
        <ActionButton variant="destructive">Delete</ActionButton>
        <ActionButton disabled>Disabled</ActionButton>
        <ActionButton variant="secondary" disabled>Disabled</ActionButton>
        <ActionButton variant="destructive" disabled>Disabled</ActionButton>
      </KitRow>
      <KitRow label="BigButton">
        <BigButton>Continue</BigButton>
        <BigButton kind="secondary">Back</BigButton>
        <BigButton size="sm">Small</BigButton>
        <BigButton disabled>Disabled</BigButton>
        <BigButton kind="secondary" href="#kit">A link</BigButton>
      </KitRow>
      <KitRow label="Close">
        <CloseButton size={20} />
        <CloseButton size={24} />
        <CloseButton size={28} />
      </KitRow>
    </KitSection>
  );
}

export function FieldsAndRows() {
  const [q, setQ] = useState("");
  const [seg, setSeg] = useState("all");
  const [selected, setSelected] = useState("a");
  return (
    <KitSection title="Fields, rows and controls">
      <div className="grid gap-4 sm:grid-cols-2">
        <Field label="Name">{(id) => <TextInput id={id} placeholder="Ada Lovell" />}</Field>
        <Field label="Notes">{(id) => <TextArea id={id} placeholder="Anything to add" />}</Field>
        <Field label="Bordered">{(id) => <TextInput id={id} look="bordered" defaultValue="Bordered" />}</Field>
        <Field label="Filled">{(id) => <TextInput id={id} look="filled" defaultValue="Filled" />}</Field>
        <Field label="Pill">{(id) => <TextInput id={id} look="pill" placeholder="Pill" />}</Field>
        <Field label="Field">{(id) => <TextInput id={id} look="field" placeholder="Field" disabled />}</Field>
      </div>
      <FooterPrompt text="Remembered your password?" actionLabel="Sign in" onAction={() => {}} />
      <KitRow label="SearchField">
        <div className="w-64">
          <SearchField value={q} onChange={setQ} />
        </div>
        <div className="w-48">
          <SearchField value={q} onChange={setQ} size="sm" placeholder="Small" />
        </div>
      </KitRow>
      <KitRow label="Segmented">
        <SegmentedControl value={seg} onChange={setSeg} options={[{ value: "all", label: "All" }, { value: "unread", label: "Unread", badge: 4 }, { value: "mine", label: "Assigned to me" }]} />
        <SegmentedControl size="sm" value={seg} onChange={setSeg} options={[{ value: "all", label: "All" }, { value: "unread", label: "Unread" }]} />
      </KitRow>
      <div className="flex max-w-md flex-col gap-0.5">
        {[
          { id: "a", title: "Front desk line", meta: "+1 201 555 0123" },
          { id: "b", title: "Support queue", meta: "3 members", inline: true },
          { id: "c", title: "A rather long title that keeps going until it has to be truncated at the edge", meta: "Truncated" },
        ].map((r) => (
          <ListRow
            key={r.id}
            title={r.title}
            meta={r.meta}
            inlineMeta={r.inline}
            leading={<Avatar name={r.title} teammate />}
            selected={selected === r.id}
            check={<Icon name="check" size={16} />}
            onSelect={() => setSelected(r.id)}
          />
        ))}
        <ListRow
          title="Row with actions"
          meta="The row behind stays selectable"
          size="sm"
          onSelect={() => setSelected("d")}
          selected={selected === "d"}
          check={<Icon name="check" size={16} />}
          actions={<ActionButton variant="secondary">Edit</ActionButton>}
        />
        <EmptyListLine noun="numbers" />
      </div>
      <KitRow label="FadingScroll">
        <FadingScroll className="h-28 w-64 rounded-md border border-line">
          <div className="flex flex-col gap-1 p-2">
            {Array.from({ length: 14 }, (_, i) => (
              <Text key={i} size="compact">Scrolling line {i + 1}</Text>
            ))}
          </div>
        </FadingScroll>
      </KitRow>
    </KitSection>
  );
}

export function Avatars() {
  const people = [
    { name: "Ada Lovell" },
    { name: "élodie Martin" },
    { name: "Grace Holloway" },
    { name: "Linus" },
    { name: "Дмитрий" },
    { name: "Maximilian Oberhauser" },
    { name: "Zoë Washington" },
    { name: "", email: "quinn@example.com" },
  ];
  return (
    <KitSection title="Avatars">
      <KitRow label="Teammates">
        {people.map((p, i) => (
          <Avatar key={i} name={p.name} email={p.email} teammate size={32} />
        ))}
      </KitRow>
      <KitRow label="Others">
        <Avatar name="Contact Person" size={32} />
        <Avatar name="12345" size={32} />
        <Avatar name="Sized" teammate size={20} />
        <Avatar name="Sized" teammate size={40} />
        <Avatar name="Sized" teammate size={56} />
      </KitRow>
    </KitSection>
  );
}

export function Feedback() {
  const [dialog, setDialog] = useState<number | null>(null);
  const [confirm, setConfirm] = useState<"ok" | "no" | null>(null);
  const [overlay, setOverlay] = useState<"overlay" | "panel" | null>(null);
  return (
    <KitSection title="Toasts and dialogs">
      <KitRow label="Toasts">
        <ActionButton variant="secondary" onClick={() => success("Saved your changes")}>Success toast</ActionButton>
        <ActionButton variant="secondary" onClick={() => error("Could not save the number")}>Error toast</ActionButton>
      </KitRow>
      <KitRow label="Dialogs">
        {[300, 900].map((h) => (
          <ActionButton key={h} variant="secondary" onClick={() => setDialog(h)}>
            {`Open ${h} px dialog`}
          </ActionButton>
        ))}
        <ActionButton variant="secondary" onClick={() => setConfirm("ok")}>Confirm (closes)</ActionButton>
        <ActionButton variant="secondary" onClick={() => setConfirm("no")}>Confirm (stays open)</ActionButton>
        <ActionButton variant="secondary" onClick={() => setOverlay("overlay")}>Overlay dialog</ActionButton>
        <ActionButton variant="secondary" onClick={() => setOverlay("panel")}>Panel dialog</ActionButton>
      </KitRow>
      <DialogShell
        open={dialog !== null}
        onOpenChange={(o) => !o && setDialog(null)}
        title={`A ${dialog ?? 0} px dialog`}
        height={dialog ?? undefined}
        footer={
          <>
            <ActionButton variant="secondary" onClick={() => setDialog(null)}>Cancel</ActionButton>
            <ActionButton onClick={() => setDialog(null)}>Done</ActionButton>
          </>
        }
      >
        <Text className="text-fg-muted">The dialog sits with its centre at 30 % of the window height unless it would come within 16 px of an edge.</Text>
        <Select value="a" onSelect={() => {}} options={[{ key: "a", label: "Inside a dialog" }, { key: "b", label: "Stacks above it" }]} />
      </DialogShell>
      <ConfirmDialog
        open={confirm !== null}
        onOpenChange={(o) => !o && setConfirm(null)}
        title="Delete this view?"
        message="The view and its filters are removed for everyone on the team."
        confirmLabel="Delete view"
        destructive
        onConfirm={() => new Promise((r) => setTimeout(() => r(confirm === "ok"), 800))}
      />
      <OverlayDialog open={overlay !== null} onOpenChange={(o) => !o && setOverlay(null)} variant={overlay ?? "overlay"} width={520} label="Overlay">
        <div className="flex items-center justify-between border-b border-line px-5 py-3">
          <Text className="font-semibold">{overlay === "panel" ? "Panel dialog" : "Overlay dialog"}</Text>
          <CloseButton size={28} onClick={() => setOverlay(null)} />
        </div>
        <div className="p-5">
          <Text className="text-fg-muted">Large dialog of settings-like screens on a 65 % scrim.</Text>
        </div>
      </OverlayDialog>
    </KitSection>
  );
}

export function MenusAndTooltips() {
  const [flag, setFlag] = useState(true);
  const [sel, setSel] = useState("week");
  return (
    <KitSection title="Menus, select and tooltips">
      <KitRow label="Menu">
        <Menu trigger={<ActionButton variant="secondary">Open menu</ActionButton>}>
          <MenuGroupLabel>Conversation</MenuGroupLabel>
          <MenuItem icon={<Icon name="pencil" size={15} />}>Rename</MenuItem>
          <MenuItem icon={<Icon name="tag" size={15} />} tone="accent">Add tag</MenuItem>
          <MenuItem icon={<Icon name="bell" size={15} />} disabled>Muted (disabled)</MenuItem>
          <MenuCheckboxItem checked={flag} onCheckedChange={setFlag}>Show previews</MenuCheckboxItem>
          <Submenu label="Move to" icon={<Icon name="briefcase" size={15} />} detail="Inbox">
            <MenuItem>Inbox</MenuItem>
            <MenuItem>Archive</MenuItem>
          </Submenu>
          <MenuSeparator />
          <MenuItem icon={<Icon name="trash" size={15} />} tone="destructive">Delete</MenuItem>
          <MenuItem size="xs">Extra-small item</MenuItem>
        </Menu>
        <Menu width="anchor" trigger={<ActionButton variant="secondary" className="w-56">Anchor-wide menu</ActionButton>}>
          <MenuItem>Same width as the trigger</MenuItem>
          <MenuItem size="tall">Tall item</MenuItem>
        </Menu>
      </KitRow>
      <KitRow label="Select">
        <Select value={sel} onSelect={setSel} options={[{ key: "day", label: "Today" }, { key: "week", label: "This week", hint: "Monday to today" }, { key: "month", label: "This month" }]} />
        <Select value="other" label="Pick one" onSelect={() => {}} options={[{ key: "a", label: "A" }]} />
      </KitRow>
      <KitRow label="Tooltip">
        <Tooltip label="Search" shortcut="mod+k">
          <ActionButton variant="secondary">Hover me</ActionButton>
        </Tooltip>
        <Tooltip label="Instant" delay="instant" tone="raised" detail="Raised tone with detail">
          <ActionButton variant="secondary">Instant</ActionButton>
        </Tooltip>
        <Tooltip label="Prose tooltip" size="prose" detail="A prose tooltip wraps its text over several lines when the text is long, up to 380 px wide.">
          <ActionButton variant="secondary">Prose</ActionButton>
        </Tooltip>
      </KitRow>
      <KitRow label="Shortcuts">
        {["mod+k", "mod+shift+s", "mod+,", "alt+enter", "esc"].map((s) => (
          <span key={s} className="text-[12px] text-fg-muted">
            {s} → <kbd className="rounded border border-line bg-sunken px-1 text-fg">{formatShortcut(s, true)}</kbd>{" "}
            <kbd className="rounded border border-line bg-sunken px-1 text-fg">{formatShortcut(s, false)}</kbd>
          </span>
        ))}
      </KitRow>
    </KitSection>
  );
}

export function TimeLabels() {
  const now = new Date();
  const ago = (ms: number) => new Date(now.getTime() - ms);
  return (
    <KitSection title="Time labels and do not disturb">
      <div className="grid grid-cols-2 gap-x-6 gap-y-1 text-[13px] sm:grid-cols-3">
        {[30_000, 5 * 60_000, 3 * 3_600_000, 26 * 3_600_000, 4 * 86_400_000, 15 * 86_400_000, 60 * 86_400_000].map((ms) => (
          <span key={ms}>
            {activityLabel(ago(ms), now)} <span className="text-fg-subtle">· {shortAgoLabel(ago(ms), now.getTime())}</span>
          </span>
        ))}
      </div>
      <div className="flex flex-wrap gap-3 text-[13px]">
        {dndOptions.map((o) => (
          <span key={o.actionKey} className="rounded-full bg-sunken px-2.5 py-0.5">
            {o.label}: <span className="text-fg-muted">{timedLabel(o.ends(now)?.toISOString() ?? null, now)}</span>
          </span>
        ))}
      </div>
    </KitSection>
  );
}
