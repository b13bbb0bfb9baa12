import { REACTION_CHOICES } from "../../lib/reactions/overlay";

/** The reaction choices a bubble's "React" opens, in their fixed order. */
export function ReactionChoices({ onPick }: { onPick(emoji: string): void }) {
  return (
    <div role="group" aria-label="Reactions" className="grid grid-cols-5 gap-0.5 p-1">
      {REACTION_CHOICES.map((emoji) => (
        <button key={emoji} type="button" aria-label={emoji} className="flex h-8 w-8 items-center justify-center rounded-md text-[18px] hover:bg-hover" onClick={() => onPick(emoji)}>
          {emoji}
        </button>
      ))}
    </div>
  );
}
