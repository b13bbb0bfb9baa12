import { type PreviewPlayer, type TeamSound, usePreviewPlayer } from "../../lib/sounds";
import { ActionButton } from "../foundations/buttons";
import { PreviewButton } from "./parts";
import { SoundPicker } from "./SoundPicker";

export interface SoundFieldProps {
  value: string | null;
  sounds: readonly TeamSound[];
  onSelect: (id: string | null) => void;
  inherited?: { label: string; meta?: string; sound?: TeamSound | null } | null;
  /** The trigger's texts with a current sound and without one. */
  labels?: { add?: string; options?: string };
  z?: number;
  player?: PreviewPlayer;
}

/** The current sound as a chip (play and name), then a button opening the picker. */
export function SoundField({ value, sounds, onSelect, inherited, labels, z, player: shared }: SoundFieldProps) {
  const own = usePreviewPlayer();
  const player = shared ?? own;
  const selected = value ? (sounds.find((s) => s.id === value) ?? null) : null;
  const current = selected ?? inherited?.sound ?? null;
  const chipName = selected ? selected.name : inherited?.sound ? inherited.label : null;
  return (
    <div className="flex items-center gap-2" data-sound-field="">
      {current && (
        <span className="flex h-8 items-center gap-1.5 rounded-full bg-sunken pr-3 pl-1 text-[13px]">
          <PreviewButton playing={player.playingId === current.id} onToggle={() => player.play(current.id, current.url)} size={24} />
          <span className="max-w-[160px] truncate">{chipName}</span>
        </span>
      )}
      <SoundPicker
        sounds={sounds}
        value={value}
        onSelect={onSelect}
        inherited={inherited ? { title: inherited.label, meta: inherited.meta } : null}
        player={player}
        align="end"
        z={z}
        trigger={() => <ActionButton variant="secondary">{current ? (labels?.options ?? "Sound options") : (labels?.add ?? "Add sound")}</ActionButton>}
      />
    </div>
  );
}
