import { useState } from "react";
import { PlainButton } from "../foundations/buttons";
import { Tooltip } from "../foundations/Tooltip";
import { Icon } from "../icons/Icon";
import { shuffleEmoji } from "./emojiData";
import { EmojiPicker } from "./EmojiPicker";

interface EmojiFieldProps {
  emoji: string | null | undefined;
  fallback: string;
  onPick: (emoji: string) => void;
  menuZ?: number;
}

/** A large emoji button that opens the picker, and a shuffle button beside it. */
export function EmojiField({ emoji, fallback, onPick, menuZ }: EmojiFieldProps) {
  const [open, setOpen] = useState(false);
  return (
    <div className="flex items-center gap-2">
      <Tooltip label="Change">
        <span className="inline-flex">
          <EmojiPicker
            open={open}
            onOpenChange={setOpen}
            onPick={onPick}
            closeOnPick
            menuZ={menuZ}
            trigger={
              <PlainButton aria-label="Change emoji" className="flex h-14 w-14 items-center justify-center rounded-xl border border-line bg-sunken text-[30px] hover:bg-hover">
                {emoji || fallback}
              </PlainButton>
            }
          />
        </span>
      </Tooltip>
      <PlainButton
        aria-label="Shuffle emoji"
        onClick={() => onPick(shuffleEmoji(emoji))}
        className="inline-flex h-8 items-center gap-1.5 rounded-md px-2.5 text-[12px] font-medium text-fg-muted hover:bg-hover hover:text-fg"
      >
        <Icon name="shuffle" size={14} />
        Shuffle
      </PlainButton>
    </div>
  );
}
