// The device menu of calls: microphone with a live level, speaker where the
// browser can route output, and the processing switches. Choosing an item
// keeps the menu open, so the level bar shows the new microphone at once.
import { Menu as BaseMenu } from "@base-ui/react/menu";
import { useEffect, type ReactElement } from "react";
import { cn } from "../../../ui/foundations/cn";
import { Menu, MenuGroupLabel, MenuSeparator, Submenu } from "../../../ui/foundations/Menu";
import { Icon } from "../../../ui/icons/Icon";
import { selectedDevice, type DeviceEntry } from "./deviceList";
import { useAudioDevices, useInputLevel, type AudioDeviceList } from "./useAudioDevices";

const SHOWN_DIRECTLY = 3;

function LevelBar() {
  const level = useInputLevel();
  return (
    <div className="px-2 pb-1.5" aria-hidden>
      <div className="h-1 w-full overflow-hidden rounded-full bg-line" data-level-bar="">
        <div className="h-full rounded-full bg-success transition-[width] duration-75" style={{ width: `${Math.round(level * 100)}%` }} />
      </div>
    </div>
  );
}

function DeviceRadio({ entry }: { entry: DeviceEntry }) {
  return (
    <BaseMenu.RadioItem
      value={entry.id}
      closeOnClick={false}
      className="flex min-h-7 w-full cursor-default items-center gap-2 rounded-md px-2 text-left text-[14px] outline-none select-none data-[highlighted]:bg-hover max-sm:min-h-11"
    >
      <span className="min-w-0 flex-1 truncate">{entry.name}</span>
      <BaseMenu.RadioItemIndicator className="flex shrink-0 items-center text-accent" keepMounted={false}>
        <Icon name="check" size={14} />
      </BaseMenu.RadioItemIndicator>
    </BaseMenu.RadioItem>
  );
}

function DeviceChoice({ entries, stored, onChoose }: { entries: DeviceEntry[]; stored: string | null; onChoose: (id: string) => void }) {
  const selected = selectedDevice(entries, stored);
  const direct = entries.slice(0, SHOWN_DIRECTLY);
  const more = entries.slice(SHOWN_DIRECTLY);
  return (
    <BaseMenu.RadioGroup value={selected ?? ""} onValueChange={(value) => onChoose(String(value))}>
      {direct.map((entry) => (
        <DeviceRadio key={entry.id} entry={entry} />
      ))}
      {more.length > 0 && (
        <Submenu label="More" width="auto">
          <div className="w-[240px]">
            <BaseMenu.RadioGroup value={selected ?? ""} onValueChange={(value) => onChoose(String(value))}>
              {more.map((entry) => (
                <DeviceRadio key={entry.id} entry={entry} />
              ))}
            </BaseMenu.RadioGroup>
          </div>
        </Submenu>
      )}
    </BaseMenu.RadioGroup>
  );
}

/** The menu's items, for a menu or a submenu of the caller's own. */
export function AudioSettingsItems({ devices }: { devices?: AudioDeviceList }) {
  const own = useAudioDevices();
  const d = devices ?? own;
  const { revealNames, listed } = d;
  useEffect(() => {
    if (!listed) void revealNames();
  }, [listed, revealNames]);
  return (
    <div data-device-menu="">
      <MenuGroupLabel>Microphone</MenuGroupLabel>
      <LevelBar />
      <DeviceChoice entries={d.mics} stored={d.prefs.micId} onChoose={(id) => d.setMic(id)} />
      {d.supportsSpeaker && d.speakers.length > 0 && (
        <>
          <MenuSeparator />
          <MenuGroupLabel>Speaker</MenuGroupLabel>
          <DeviceChoice entries={d.speakers} stored={d.prefs.speakerId} onChoose={(id) => d.setSpeaker(id)} />
        </>
      )}
      <MenuSeparator />
      <MenuGroupLabel>Audio processing</MenuGroupLabel>
      <ProcessingItem label="Noise suppression" checked={d.prefs.noiseSuppression} onChange={(v) => d.setProcessing({ noiseSuppression: v })} />
      <ProcessingItem label="Echo cancellation" checked={d.prefs.echoCancellation} onChange={(v) => d.setProcessing({ echoCancellation: v })} />
      <ProcessingItem label="Auto gain" checked={d.prefs.autoGainControl} onChange={(v) => d.setProcessing({ autoGainControl: v })} />
    </div>
  );
}

function ProcessingItem({ label, checked, onChange }: { label: string; checked: boolean; onChange: (value: boolean) => void }) {
  return (
    <BaseMenu.CheckboxItem
      checked={checked}
      onCheckedChange={(next) => onChange(next)}
      closeOnClick={false}
      className="flex min-h-7 w-full cursor-default items-center gap-2 rounded-md px-2 text-left text-[14px] outline-none select-none data-[highlighted]:bg-hover max-sm:min-h-11"
    >
      <span className="min-w-0 flex-1 truncate">{label}</span>
      <BaseMenu.CheckboxItemIndicator className="flex shrink-0 items-center text-accent" keepMounted={false}>
        <Icon name="check" size={14} />
      </BaseMenu.CheckboxItemIndicator>
    </BaseMenu.CheckboxItem>
  );
}

/** "Audio settings" as a submenu of a call's menu. */
export function AudioSettingsSubmenu() {
  return (
    <Submenu label="Audio settings" icon={<Icon name="settings" size={14} />} width="wide">
      <AudioSettingsItems />
    </Submenu>
  );
}

/** "Audio settings" as a button of its own (the room view). */
export function AudioSettingsButton({ trigger, className }: { trigger?: ReactElement; className?: string }) {
  return (
    <Menu
      width="wide"
      trigger={
        trigger ?? (
          <button type="button" aria-label="Audio settings" className={cn("inline-flex h-8 w-8 items-center justify-center rounded-full text-fg-muted hover:bg-hover", className)}>
            <Icon name="settings" size={16} />
          </button>
        )
      }
    >
      <AudioSettingsItems />
    </Menu>
  );
}
