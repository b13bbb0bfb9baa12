// The voice a step speaks in, and its speaking speed.
import { useState } from "react";
import { SPEAKING_SPEEDS, speedText, type Voice } from "../../lib/sounds";
import { Menu, MenuGroupLabel, MenuItem, MenuSeparator, Submenu } from "../foundations/Menu";
import { Icon } from "../icons/Icon";
import { DeleteRow, PreviewButton, RenameRow, RowManageButtons, type RowMode } from "./parts";
import type { PreviewPlayer } from "../../lib/sounds";

/** What the custom-voice side menu does; without it only the voices themselves are listed. */
export interface CustomVoiceActions {
  onAdd(): void;
  rename(id: string, name: string): Promise<boolean>;
  remove(id: string): Promise<boolean>;
  renaming: boolean;
  deleting: boolean;
  /** The voice's sample as a playable address, or null when it cannot be had. */
  sampleUrl(id: string): Promise<string | null>;
}

function VoiceRow({ v, value, player, onPreview }: { v: Voice; value: string | null; player: PreviewPlayer; onPreview: () => void }) {
  return (
    <span className="flex w-full items-center gap-2">
      {(v.previewUrl || v.custom) && <PreviewButton playing={player.playingId === `voice:${v.id}`} onToggle={onPreview} size={24} />}
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate">{v.name}</span>
        <span className="truncate text-[12px] leading-[16px] text-fg-muted">
          {v.custom ? [v.creator ? `Added by ${v.creator}` : null, "Custom voice"].filter(Boolean).join(" · ") : [[v.gender, v.accent].filter(Boolean).join(" · "), v.description].filter(Boolean).join(" — ")}
        </span>
      </span>
      {v.id === value && <Icon name="check" size={14} className="shrink-0 text-accent" label="Selected" />}
    </span>
  );
}

export function VoicePicker({ voices, value, onSelect, player, z, custom }: { voices: readonly Voice[]; value: string | null; onSelect: (id: string) => void; player: PreviewPlayer; z?: number; custom?: CustomVoiceActions }) {
  // A voice no longer on offer (deleted by a teammate) counts as none.
  const chosen = voices.find((v) => v.id === value) ?? null;
  const [mode, setMode] = useState<RowMode>(null);
  const preview = (v: Voice) => {
    const id = `voice:${v.id}`;
    if (!v.custom) return player.play(id, v.previewUrl);
    if (player.playingId === id) return player.stop();
    void custom?.sampleUrl(v.id).then((url) => url && player.play(id, url));
  };
  const choose = (id: string) => {
    player.stop();
    onSelect(id);
  };
  const builtIn = voices.filter((v) => !custom || !v.custom);
  const customs = custom ? voices.filter((v) => v.custom) : [];
  return (
    <Menu
      width="wide"
      align="end"
      z={z}
      onOpenChange={(open) => {
        if (open) return;
        player.stop();
        setMode(null);
      }}
      trigger={
        <button type="button" aria-label="Voice" className="inline-flex h-8 max-w-full items-center gap-1.5 rounded-md border border-line-strong bg-surface px-2.5 text-[13px] text-fg hover:bg-hover">
          <span className="min-w-0 truncate">{chosen?.name ?? "Select voice"}</span>
          <Icon name="chevronDown" size={14} className="shrink-0 text-fg-muted" />
        </button>
      }
    >
      <MenuGroupLabel>Select voice</MenuGroupLabel>
      {custom && (
        <Submenu
          width="xwide"
          delay={80}
          closeDelay={120}
          label={
            <span className="flex flex-col py-1">
              <span>Custom voices</span>
              <span className="text-[12px] leading-[16px] text-fg-muted">Record, rename or remove</span>
            </span>
          }
        >
          <MenuGroupLabel>Custom voices</MenuGroupLabel>
          <MenuItem onSelect={custom.onAdd} icon={<Icon name="plus" size={14} />}>
            Add custom voice
          </MenuItem>
          {customs.length > 0 && <MenuSeparator />}
          {customs.map((v) =>
            mode?.id === v.id && mode.kind === "rename" ? (
              <RenameRow
                key={v.id}
                initial={v.name}
                noun="voice"
                saving={custom.renaming}
                onCancel={() => setMode(null)}
                onSave={(name) => void custom.rename(v.id, name).then((done) => done && setMode(null))}
              />
            ) : mode?.id === v.id && mode.kind === "delete" ? (
              <DeleteRow key={v.id} name={v.name} deleting={custom.deleting} onCancel={() => setMode(null)} onDelete={() => void custom.remove(v.id).then((done) => done && setMode(null))} />
            ) : (
              <div key={v.id} className="flex items-center gap-1 pr-1" data-custom-voice={v.id}>
                <MenuItem size="tall" className="min-w-0 flex-1" onSelect={() => choose(v.id)}>
                  <VoiceRow v={v} value={value} player={player} onPreview={() => preview(v)} />
                </MenuItem>
                <RowManageButtons name={v.name} noun="voice" onRename={() => setMode({ id: v.id, kind: "rename" })} onDelete={() => setMode({ id: v.id, kind: "delete" })} />
              </div>
            ),
          )}
        </Submenu>
      )}
      {custom && chosen?.custom && (
        <MenuItem size="tall" onSelect={() => choose(chosen.id)}>
          <VoiceRow v={chosen} value={value} player={player} onPreview={() => preview(chosen)} />
        </MenuItem>
      )}
      {builtIn.map((v) => (
        <MenuItem key={v.id} size="tall" onSelect={() => choose(v.id)}>
          <VoiceRow v={v} value={value} player={player} onPreview={() => preview(v)} />
        </MenuItem>
      ))}
    </Menu>
  );
}

export function SpeedMenu({ value, onSelect, z }: { value: string | null; onSelect: (speed: string) => void; z?: number }) {
  const current = value ?? "normal";
  return (
    <Menu
      align="end"
      z={z}
      trigger={
        <button type="button" aria-label="Speed" className="inline-flex h-8 items-center gap-1.5 rounded-md border border-line-strong bg-surface px-2.5 text-[13px] text-fg hover:bg-hover">
          <span className="truncate">{speedText(current)}</span>
          <Icon name="chevronDown" size={14} className="shrink-0 text-fg-muted" />
        </button>
      }
    >
      {SPEAKING_SPEEDS.map((s) => (
        <MenuItem key={s.key} onSelect={() => onSelect(s.key)}>
          <span className="flex w-full items-center gap-2">
            <span className="flex-1">{s.label}</span>
            <span className="text-[12px] text-fg-muted">{s.multiplier}×</span>
            {s.key === current && <Icon name="check" size={14} className="shrink-0 text-accent" label="Selected" />}
          </span>
        </MenuItem>
      ))}
    </Menu>
  );
}
