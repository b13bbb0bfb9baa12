import { useState } from "react";
import { ActionButton } from "../foundations/buttons";
import { Text } from "../foundations/Text";
import { glyphs, type GlyphName } from "../icons/glyphs";
import { Icon } from "../icons/Icon";
import { imageGlyphs } from "../icons/imageGlyphs";
import { Checkbox } from "../inputs/Checkbox";
import { displayNumber, formatAsYouType, toE164 } from "../../lib/phone/phoneNumbers";
import { PhoneInput } from "../inputs/PhoneInput";
import { ReorderableList } from "../inputs/ReorderableList";
import { RichTextEditor } from "../inputs/RichTextEditor";
import { usePhoneParts } from "../inputs/usePhoneParts";
import { CountryPicker } from "../pickers/CountryPicker";
import { EmojiField } from "../pickers/EmojiField";
import { EmojiPicker } from "../pickers/EmojiPicker";
import { MemberPicker } from "../pickers/MemberPicker";
import type { MemberAddition } from "../pickers/memberSelection";
import { MentionEditor, type MentionPerson } from "../mention-editor";
import { KitRow, KitSection } from "./KitSection";

export function Icons() {
  return (
    <KitSection title="Icons">
      <div className="grid grid-cols-6 gap-2 sm:grid-cols-10">
        {(Object.keys(glyphs) as GlyphName[]).map((name) => (
          <div key={name} className="flex flex-col items-center gap-1 rounded-md p-2 text-fg hover:bg-hover" title={name}>
            <Icon name={name} size={22} />
            <span className="w-full truncate text-center text-[10px] text-fg-subtle">{name}</span>
          </div>
        ))}
      </div>
      <KitRow label="Image glyphs">
        {Object.entries(imageGlyphs).map(([name, url]) => (
          <img key={name} src={url} alt={name} width={18} height={18} />
        ))}
      </KitRow>
      <KitRow label="Checkbox">
        <Checkbox checked />
        <Checkbox checked={false} />
        <Checkbox checked tone="green" />
        <Checkbox checked size="sm" />
        <Checkbox checked={false} size="sm" />
      </KitRow>
    </KitSection>
  );
}

export function Phones() {
  const [typed, setTyped] = useState("2015550123");
  const [country, setCountry] = useState<string | null>("GB");
  const [emptyCountry, setEmptyCountry] = useState<string | null>(null);
  const [e164, setE164] = useState<string | null>("+447400123456");
  const parts = usePhoneParts("+447400123456", setE164);
  const other = usePhoneParts(null, () => {}, "US");
  return (
    <KitSection title="Phone numbers">
      <KitRow label="As you type">
        <input className="h-8 w-48 rounded-md border border-line-strong bg-surface px-2 text-[13px]" value={typed} onChange={(e) => setTyped(e.target.value)} aria-label="Typed number" />
        <Text size="compact">
          {formatAsYouType(typed, "US")} · {toE164(typed, { userRegion: "US" }) ?? "not valid"} · {displayNumber("+442071838750")}
        </Text>
      </KitRow>
      <div className="grid gap-4 sm:grid-cols-2">
        <div className="flex flex-col gap-1.5">
          <Text size="caption" className="text-fg-muted">PhoneInput · {e164 ?? "empty"}</Text>
          <PhoneInput iso={parts.iso} onIso={parts.setIso} national={parts.national} onNational={parts.setNational} />
        </div>
        <div className="flex flex-col gap-1.5">
          <Text size="caption" className="text-fg-muted">Compact, empty</Text>
          <PhoneInput iso={other.iso} onIso={other.setIso} national={other.national} onNational={other.setNational} size="compact" />
        </div>
        <div className="flex flex-col gap-1.5">
          <Text size="caption" className="text-fg-muted">Locked</Text>
          <PhoneInput iso="DE" onIso={() => {}} national="" onNational={() => {}} locked />
        </div>
        <div className="flex flex-col gap-1.5">
          <Text size="caption" className="text-fg-muted">Disabled</Text>
          <PhoneInput iso="FR" onIso={() => {}} national="06 12 34 56 78" onNational={() => {}} disabled />
        </div>
        <div className="flex flex-col gap-1.5">
          <Text size="caption" className="text-fg-muted">CountryPicker</Text>
          <CountryPicker value={country} onChange={setCountry} />
        </div>
        <div className="flex flex-col gap-1.5">
          <Text size="caption" className="text-fg-muted">Nothing chosen</Text>
          <CountryPicker value={emptyCountry} onChange={setEmptyCountry} />
        </div>
        <div className="flex items-end gap-4">
          <div className="flex flex-col gap-1.5">
            <Text size="caption" className="text-fg-muted">Prefix</Text>
            <CountryPicker value={country} onChange={setCountry} variant="prefix" />
          </div>
          <div className="flex flex-col gap-1.5">
            <Text size="caption" className="text-fg-muted">Locked</Text>
            <CountryPicker value="JP" onChange={() => {}} locked />
          </div>
        </div>
      </div>
    </KitSection>
  );
}

const teammates = [
  { id: "1", name: "Ada Lovell", email: "ada@example.com" },
  { id: "2", name: "Grace Holloway", email: "grace@example.com" },
  { id: "3", name: "", email: "quinn@example.com" },
];

export function Pickers() {
  const [added, setAdded] = useState<MemberAddition | null>(null);
  const [rows, setRows] = useState(["Ring Ada first", "Then the support group", "Then the front desk", "Then voicemail"]);
  const [emojiOpen, setEmojiOpen] = useState(false);
  const [picked, setPicked] = useState("🎧");
  const [html, setHtml] = useState("<p>Greet the caller by name and <strong>offer</strong> a call back.</p>");
  return (
    <KitSection title="Pickers and editors">
      <div className="grid gap-4 sm:grid-cols-2">
        <div className="flex flex-col gap-1.5">
          <MemberPicker
            members={teammates}
            groups={[{ id: "g1", name: "Support", memberCount: 1 }, { id: "g2", name: "Sales", memberCount: 6 }]}
            deskPhones={[{ id: "d1", label: "Front desk" }, { id: "d2", label: "Warehouse", disabled: true }]}
            triggerLabel="Add members"
            onAdd={setAdded}
            externalFor="+12015550100"
          />
          <Text size="caption" className="text-fg-muted">{added ? JSON.stringify(added) : "Nothing added yet"}</Text>
        </div>
        <div className="flex flex-col gap-1.5">
          <ReorderableList items={rows} getId={(r) => r} onReorder={(from, to) => setRows((list) => { const next = [...list]; const [moved] = next.splice(from, 1); next.splice(to, 0, moved!); return next; })}>
            {(row) => <div className="flex h-9 items-center rounded-md border border-line px-3 text-[13px]">{row}</div>}
          </ReorderableList>
          <Text size="caption" className="text-fg-muted" data-testid="order">{rows.join(" | ")}</Text>
        </div>
        <KitRow label="EmojiPicker">
          <EmojiPicker open={emojiOpen} onOpenChange={setEmojiOpen} onPick={setPicked} trigger={<ActionButton variant="secondary">Pick emoji {picked}</ActionButton>} />
        </KitRow>
        <KitRow label="EmojiField">
          <EmojiField emoji={picked} fallback="🙂" onPick={setPicked} />
        </KitRow>
      </div>
      <div className="grid gap-4 lg:grid-cols-3">
        <RichTextEditor value={html} onChange={setHtml} minHeight={120} />
        <RichTextEditor value="" onChange={() => {}} tone="sunken" minHeight={120} />
        <RichTextEditor value="<p>Dark tone</p>" onChange={() => {}} tone="dark" minHeight={120} />
      </div>
      <CommentBoxes />
    </KitSection>
  );
}

const mentionPeople: MentionPerson[] = [
  { id: "7c9e6679-7425-40de-944b-e07fc1f90ae7", name: "Ada Lovell" },
  { id: "9b2f0c1e-3d4a-4b5c-8d6e-7f8091a2b3c4", name: "Alan Tolland" },
  { id: "1e2d3c4b-5a69-4788-9abc-def012345678", name: "Grace Holloway" },
];

function CommentBoxes() {
  const [sent, setSent] = useState("");
  return (
    <div className="grid gap-4 sm:grid-cols-2">
      <KitRow label="MentionEditor">
        <div className="flex w-full flex-col gap-1">
          <MentionEditor people={mentionPeople} placeholder="Write comment" ariaLabel="Comment with mentions" onSubmit={setSent} />
          <Text size="caption" className="text-fg-muted" data-testid="sent-comment">{sent || "Nothing sent yet"}</Text>
        </div>
      </KitRow>
      <KitRow label="MentionEditor, mentions off">
        <MentionEditor people={mentionPeople} mentions={false} placeholder="Write comment" ariaLabel="Plain comment" onSubmit={setSent} />
      </KitRow>
    </div>
  );
}
