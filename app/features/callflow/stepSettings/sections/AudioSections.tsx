// Play, End call, Phone menu and Dial by extension: the audio section first.
import { useTeamDirectory } from "../../../../lib/numbers";
import type { StepAudio } from "../../../../lib/sounds";
import { PlainButton } from "../../../../ui/foundations/buttons";
import { TextInput } from "../../../../ui/foundations/fields";
import { Menu, MenuItem } from "../../../../ui/foundations/Menu";
import { Icon } from "../../../../ui/icons/Icon";
import { PlaySourceEditor } from "../../../../ui/sounds";
import { SettingRow } from "../../../../ui/settings";
import { menuKeys } from "../../model";
import { KEYPRESS_WAIT, keyOf, playsKey, PROMPT_PLAYS, RING_FOR } from "../options";
import { extensionNote, extensionRoster } from "../rules/extensions";
import { addOption, changeDigit, MENU_DIGITS, removeOption, renameOption, type BranchLinks } from "../rules/menuOptions";
import { StepPicker } from "../StepPicker";
import { BranchRow, SelectRow } from "./Rows";
import type { SectionProps } from "./types";

function Audio({ data, change, numberId, delay }: SectionProps & { delay: boolean }) {
  return <PlaySourceEditor step={data as StepAudio} onChange={(patch) => change(patch)} numberId={numberId} hasDelay={delay} />;
}

export const PlaySection = (p: SectionProps) => <Audio {...p} delay />;
export const EndCallSection = (p: SectionProps) => <Audio {...p} delay={false} />;

function MenuOptions({ data, change, branches }: SectionProps) {
  const keys = menuKeys(data);
  const links: BranchLinks = { targetOf: (b) => branches.targetOf(b)?.id ?? null, link: branches.link, unlink: branches.unlink };
  const more = addOption(data);
  return (
    <div className="flex flex-col gap-2 py-3" data-menu-options="">
      <span className="text-[13px] leading-[18px] font-medium">Options</span>
      {keys.map((k, i) => (
        <div key={k.digit} className="flex items-center gap-1.5" data-option={k.digit}>
          <Menu
            width="narrow"
            trigger={
              <button type="button" aria-label={`Digit for option ${k.digit}`} className="inline-flex h-8 w-10 shrink-0 items-center justify-center gap-0.5 rounded-md border border-line-strong bg-surface text-[13px] font-semibold hover:bg-hover">
                {k.digit}
                <Icon name="chevronDown" size={12} className="text-fg-muted" />
              </button>
            }
          >
            {MENU_DIGITS.map((d) => {
              const used = d !== k.digit && keys.some((x) => x.digit === d);
              return (
                <MenuItem key={d} disabled={used} onSelect={() => change({ keys: changeDigit(data, i, d, links) })}>
                  <span className="flex w-full items-center justify-between">
                    <span>{d}</span>
                    {used && <span className="text-[12px] text-fg-muted">In use</span>}
                  </span>
                </MenuItem>
              );
            })}
          </Menu>
          <TextInput look="field" aria-label={`Option ${k.digit} name`} placeholder="Option name" value={k.label} onChange={(e) => change({ keys: renameOption(data, i, e.target.value) })} className="min-w-0 flex-1" />
          <div className="w-[130px] shrink-0">
            <StepPicker branch={k.digit} branches={branches} label={`Option ${k.digit} goes to`} />
          </div>
          <PlainButton aria-label={`Remove option ${k.digit}`} onClick={() => change({ keys: removeOption(data, i, links) })} className="flex size-8 shrink-0 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
            <Icon name="close" size={14} />
          </PlainButton>
        </div>
      ))}
      {more && (
        <PlainButton onClick={() => change({ keys: more })} className="inline-flex h-8 items-center gap-1.5 self-start rounded-md px-2 text-[13px] text-accent hover:bg-accent-soft">
          <Icon name="plus" size={14} />
          Add option
        </PlainButton>
      )}
    </div>
  );
}

export function PhoneMenuSection(p: SectionProps) {
  const { data, change } = p;
  return (
    <>
      <Audio {...p} delay />
      <MenuOptions {...p} />
      <SelectRow title="Timeout" description="How long to wait for a keypress before replaying the prompt" value={keyOf(data.timeoutSeconds, 10)} options={KEYPRESS_WAIT} onSelect={(k) => change({ timeoutSeconds: Number(k) })} />
      <SelectRow title="Play the prompt" description="How many times the caller hears it before the menu gives up" value={playsKey(data.maxRetries)} options={PROMPT_PLAYS} onSelect={(k) => change({ maxRetries: Number(k) })} />
    </>
  );
}

function Reachable() {
  const directory = useTeamDirectory();
  const { listed, without } = extensionRoster(directory.members);
  return (
    <SettingRow
      title="Who callers can reach"
      block
      description={extensionNote(listed.length, without)}
      control={
        listed.length > 0 ? (
          <ul className="flex flex-col gap-1" data-extensions="">
            {listed.map((m) => (
              <li key={m.id} className="flex items-center gap-2 text-[13px]">
                <span className="min-w-9 rounded-md bg-sunken px-1.5 py-0.5 text-center text-[12px] font-medium tabular-nums">{m.extension}</span>
                <span className="truncate">{m.name}</span>
              </li>
            ))}
          </ul>
        ) : undefined
      }
    />
  );
}

export function DialByExtensionSection(p: SectionProps) {
  const { data, change, branches } = p;
  return (
    <>
      <Audio {...p} delay />
      <Reachable />
      <SelectRow title="Wait for digits" description="How long to wait for a first digit before replaying the prompt" value={keyOf(data.timeoutSeconds, 10)} options={KEYPRESS_WAIT} onSelect={(k) => change({ timeoutSeconds: Number(k) })} />
      <SelectRow title="Play the prompt" description="How many times the caller hears it before taking “If no match”" value={playsKey(data.maxRetries)} options={PROMPT_PLAYS} onSelect={(k) => change({ maxRetries: Number(k) })} />
      <SelectRow title="Ring for" value={keyOf(data.ringTimeoutSeconds, 20)} options={RING_FOR} onSelect={(k) => change({ ringTimeoutSeconds: Number(k) })} />
      <BranchRow title="If no match" branch="no_match" branches={branches} />
      <BranchRow title="If no answer" branch="no_answer" branches={branches} />
    </>
  );
}
