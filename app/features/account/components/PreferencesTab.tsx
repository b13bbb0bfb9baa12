// The "Preferences" tab: audio devices, ringing, sound, the corner pop-up,
// pausing calls, the fallback number and the theme.
import { useEffect, useMemo, useRef, useState } from "react";
import { useStore } from "zustand";
import { createTableStore, useTableStore, type PhoneNumber } from "../../../lib/db";
import { useFlag } from "../../../lib/flags";
import { updateProfile, usePauseCalls, useProfile } from "../../../lib/profile";
import { appearanceStore, cornerPopupStore, isDesktopShell, type Appearance } from "../../../lib/shell";
import { audioDevices, pageRingtone, previewRingTone, settingsDeviceOptions, SYSTEM_DEFAULT, useAudioDevices } from "../../calls/audio";
import { PageHeader, SettingsItem, SettingsSection } from "../../settings";
import { PlainButton } from "../../../ui/foundations/buttons";
import { dndOptions } from "../../../lib/profile/doNotDisturb";
import { SegmentedControl } from "../../../ui/foundations/SegmentedControl";
import { Select } from "../../../ui/foundations/Select";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import { PhoneInput } from "../../../ui/inputs/PhoneInput";
import { splitNumber } from "../../../ui/inputs/usePhoneParts";
import { Switch } from "../../../ui/inputs/Switch";
import { fallbackCountry, fallbackToSave } from "../model/fallbackNumber";
import { useFallbackSwitch } from "../hooks/useFallbackSwitch";
import { RingDevicesItem } from "./RingDevicesItem";

const notify = { success: (m: string) => showSuccess(m), error: (m: string) => showError(m) };
const numbersStore = createTableStore<PhoneNumber>("phone_numbers", ["phone_number"]);

function DeviceSelect({ label, kind, entries, stored, listed, onOpen, onChoose }: { label: string; kind: "microphone" | "speaker"; entries: { id: string; name: string }[]; stored: string | null; listed: boolean; onOpen(): void; onChoose(id: string | null): void }) {
  const options = settingsDeviceOptions(entries, stored, kind, listed).map((e) => ({ key: e.id, label: e.name }));
  return (
    <span onPointerDownCapture={onOpen} onKeyDownCapture={onOpen}>
      <Select ariaLabel={label} value={stored ?? SYSTEM_DEFAULT} options={options} onSelect={(id) => onChoose(id === SYSTEM_DEFAULT ? null : id)} menuWidth="wide" className="max-w-[240px]" />
    </span>
  );
}

function AudioSection() {
  const d = useAudioDevices();
  const open = () => void d.revealNames();
  return (
    <SettingsSection title="Microphone and speaker">
      <SettingsItem title="Microphone" description="Used for calls whenever it's connected." control={<DeviceSelect label="Microphone" kind="microphone" entries={d.mics} stored={d.prefs.micId} listed={d.listed} onOpen={open} onChoose={d.setMic} />} />
      {d.supportsSpeaker && (
        <SettingsItem title="Speaker" description="Where calls play whenever it's connected." control={<DeviceSelect label="Speaker" kind="speaker" entries={d.speakers} stored={d.prefs.speakerId} listed={d.listed} onOpen={open} onChoose={d.setSpeaker} />} />
      )}
      <SettingsItem
        title="Echo cancellation"
        description="Stops callers hearing themselves. Off keeps other apps playing during calls; use headphones then."
        control={<Switch checked={d.prefs.echoCancellation} label="Echo cancellation" onChange={(on) => d.setProcessing({ echoCancellation: on })} />}
      />
    </SettingsSection>
  );
}

function RingtonePreview() {
  const [stop, setStop] = useState<(() => void) | null>(null);
  const stopRef = useRef(stop);
  stopRef.current = stop;
  useEffect(() => () => stopRef.current?.(), []);
  const toggle = async () => {
    if (stop) {
      stop();
      setStop(null);
      return;
    }
    const ringtone = pageRingtone(() => audioDevices().getPrefs().speakerId);
    const end = await previewRingTone(ringtone, () => setStop(null));
    setStop(() => end);
  };
  return (
    <PlainButton onClick={() => void toggle()} className="rounded-md border border-line px-3 py-1 text-[13px] font-medium hover:bg-hover">
      {stop ? "Stop" : "Play"}
    </PlainButton>
  );
}

function SoundSection() {
  const d = useAudioDevices();
  return (
    <SettingsSection title="Sound">
      <SettingsItem title="Ring sound" description="This computer only. Your phone keeps its own setting." control={<Switch checked={d.prefs.ringSound} label="Ring sound" onChange={d.setRingSound} />} />
      <SettingsItem title="Ringtone" description="What an incoming call sounds like here." control={<RingtonePreview />} inert={!d.prefs.ringSound} />
    </SettingsSection>
  );
}

function PauseSection() {
  const pause = usePauseCalls(notify);
  return (
    <SettingsSection title="Do not disturb">
      <SettingsItem
        title="Pause calls"
        description="Nothing but transfers rings you or your fallback number until it ends."
        control={<Select ariaLabel="Pause calls" value={pause.choice} label={pause.label} options={dndOptions.map((o) => ({ key: o.actionKey, label: o.label }))} onSelect={(key) => void pause.choose(key)} />}
      />
    </SettingsSection>
  );
}

function FallbackSection() {
  const profile = useProfile();
  const { records } = useTableStore(numbersStore);
  const country = useMemo(() => fallbackCountry(records.map((r) => r.phoneNumber ?? "")), [records]);
  const saved = profile?.fallbackNumber ?? null;
  const storedOn = profile?.fallbackNumberEnabled ?? false;
  const forward = useFallbackSwitch(storedOn, (on) => updateProfile({ fallback_number_enabled: on }), { success: showSuccess, error: showError });
  const enabled = forward.enabled;
  const [saving, setSaving] = useState(false);
  const busy = saving || forward.busy;
  const [parts, setParts] = useState(() => splitNumber(saved, country));
  // What the user typed since the saved number last changed: a country
  // settling late (the lines arrive after the page) must not wipe it.
  const edited = useRef(false);
  const edit = (next: typeof parts) => {
    edited.current = true;
    setParts(next);
  };
  // The input starts again whenever the saved number changes, and on a change
  // of its country while nothing has been typed.
  const lastSaved = useRef(saved);
  useEffect(() => {
    const savedChanged = lastSaved.current !== saved;
    lastSaved.current = saved;
    if (savedChanged) edited.current = false;
    if (savedChanged || !edited.current) setParts(splitNumber(saved, country));
  }, [saved, country]);
  const toSave = fallbackToSave(enabled, saved, parts.iso, parts.national);

  const toggle = (on: boolean) => (saving ? Promise.resolve() : forward.toggle(on));
  const save = async () => {
    if (toSave === undefined || busy) return;
    setSaving(true);
    const result = await updateProfile({ fallback_number: toSave });
    setSaving(false);
    if (result.success) showSuccess("Fallback number updated");
    else showError(result.error);
  };
  return (
    <SettingsSection title="Fallback number">
      <SettingsItem title="Forward calls" description="To this number when your device is offline or you lack internet connectivity." control={<Switch checked={enabled} label="Enable fallback number" onChange={(on) => void toggle(on)} />} />
      <div className="flex items-center gap-2 px-4 py-3">
        <div className="w-[250px]">
          <PhoneInput size="compact" iso={parts.iso} onIso={(iso) => edit({ ...parts, iso })} national={parts.national} onNational={(national) => edit({ ...parts, national })} disabled={!enabled} ariaLabel="Fallback number" />
        </div>
        {toSave !== undefined && (
          <PlainButton onClick={() => void save()} disabled={busy} className="text-[13px] font-medium text-accent hover:underline disabled:opacity-50">
            save
          </PlainButton>
        )}
      </div>
    </SettingsSection>
  );
}

const THEMES: { value: Appearance; label: string }[] = [
  { value: "system", label: "System" },
  { value: "light", label: "Light" },
  { value: "dark", label: "Dark" },
];

export function PreferencesTab() {
  const toastOn = useFlag("enable_desktop_ring_toast");
  const darkMode = useFlag("enable_dark_mode_web");
  const cornerPopup = useStore(cornerPopupStore, (s) => s.on);
  const appearance = useStore(appearanceStore, (s) => s.appearance);
  return (
    <div className="flex flex-col gap-6 pt-6">
      <PageHeader crumbs={[{ label: "Workspace" }, { label: "Preferences" }]} title="Preferences" description="When you can be reached, and where your calls go when you can't." />
      <AudioSection />
      <SettingsSection title="Where you're rung">
        <RingDevicesItem />
      </SettingsSection>
      <SoundSection />
      {isDesktopShell && toastOn && (
        <SettingsSection title="On this computer">
          <SettingsItem
            title="Corner pop-up"
            description="Shows calls in the corner of the screen when Quillmere isn't in front."
            control={<Switch checked={cornerPopup} label="Corner pop-up" onChange={(on) => cornerPopupStore.getState().setOn(on)} />}
          />
        </SettingsSection>
      )}
      <PauseSection />
      <FallbackSection />
      {darkMode && (
        <SettingsSection title="Appearance">
          <SettingsItem
            title="Theme"
            description="How Quillmere looks on this computer."
            control={<SegmentedControl ariaLabel="Theme" value={appearance} options={THEMES} onChange={(v) => appearanceStore.getState().setAppearance(v)} size="sm" />}
          />
        </SettingsSection>
      )}
    </div>
  );
}
