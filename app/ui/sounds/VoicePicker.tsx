// The voice a step speaks in, and its speaking speed.
import { SPEAKING_SPEEDS, speedText, type Voice } from "../../lib/sounds";
import { Menu, MenuGroupLabel, MenuItem } from "../foundations/Menu";
import { Icon } from "../icons/Icon";
import { PreviewButton } from "./parts";
import type { PreviewPlayer } from "../../lib/sounds";

export function VoicePicker({ voices, value, onSelect, player, z }: { voices: readonly Voice[]; value: string | null; onSelect: (id: string) => void; player: PreviewPlayer; z?: number }) {
  const chosen = voices.find((v) => v.id === value) ?? null;
  return (
    <Menu
      width="wide"
      align="end"
      z={z}
      onOpenChange={(open) => !open && player.stop()}
      trigger={
        <button type="button" aria-label="Voice" className="inline-flex h-8 max-w-full items-center gap-1.5 rounded-md border border-line-strong bg-surface px-2.5 text-[13px] text-fg hover:bg-hover">
          <span className="min-w-0 truncate">{chosen?.name ?? "Select voice"}</span>
          <Icon name="chevronDown" size={14} className="shrink-0 text-fg-muted" />
        </button>
      }
    >
      <MenuGroupLabel>Select voice</MenuGroupLabel>
      {voices.map((v) => (
        <MenuItem
          key={v.id}
          size="tall"
          onSelect={() => {
            player.stop();
            onSelect(v.id);
          }}
        >
          <span className="flex w-full items-center gap-2">
            {v.previewUrl && <PreviewButton playing={player.playingId === `voice:${v.id}`} onToggle={() => player.play(`voice:${v.id}`, v.previewUrl)} size={24} />}
            <span className="flex min-w-0 flex-1 flex-col">
              <span className="truncate">{v.name}</span>
              <span className="truncate text-[12px] leading-[16px] text-fg-muted">
                {v.custom ? "Custom voice" : [[v.gender, v.accent].filter(Boolean).join(" · "), v.description].filter(Boolean).join(" — ")}
              </span>
            </span>
            {v.id === value && <Icon name="check" size={14} className="shrink-0 text-accent" label="Selected" />}
          </span>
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
