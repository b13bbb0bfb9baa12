import type { ReceivedSticker } from "../hooks/useReceivedStickers";

/** The stickers tab of the emoji picker. */
export function StickerGrid({ stickers, onPick }: { stickers: readonly ReceivedSticker[]; onPick: (sticker: ReceivedSticker) => void }) {
  if (stickers.length === 0) {
    return <p className="px-4 py-10 text-center text-[13px] leading-[18px] text-fg-muted">Stickers your customers send will collect here.</p>;
  }
  return (
    <div className="grid grid-cols-4 gap-2">
      {stickers.map((s) => (
        <button key={s.url} type="button" aria-label="Send this sticker" title="Send this sticker" onClick={() => onPick(s)} className="flex aspect-square items-center justify-center rounded-lg hover:bg-hover">
          <img src={s.url} alt="" className="max-h-full max-w-full object-contain" />
        </button>
      ))}
    </div>
  );
}
