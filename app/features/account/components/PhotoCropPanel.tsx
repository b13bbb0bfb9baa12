// The crop panel of a picked photo: a round crop with zoom and quarter
// turns, saved as a PNG of at most 512 px a side.
import { useState } from "react";
import Cropper, { type Area } from "react-easy-crop";
import { ActionButton, CloseButton, PlainButton } from "../../../ui/foundations/buttons";
import { error as showError } from "../../../ui/foundations/toastStore";
import { Icon } from "../../../ui/icons/Icon";
import { clampZoom, loadImage, PHOTO_ERROR, renderCrop, turned } from "../model/cropPhoto";

interface PhotoCropPanelProps {
  source: string;
  onReplace(): void;
  onCancel(): void;
  /** Sends the cropped photo; the panel has closed by then. */
  onSave(dataUrl: string): Promise<void>;
}

const roundButton = "flex size-8 items-center justify-center rounded-md border border-line text-fg-muted hover:bg-hover hover:text-fg";

export function PhotoCropPanel({ source, onReplace, onCancel, onSave }: PhotoCropPanelProps) {
  const [state, setState] = useState({ source, crop: { x: 0, y: 0 }, zoom: 1, rotation: 0 });
  const [area, setArea] = useState<Area | null>(null);
  const [saving, setSaving] = useState(false);
  // A new image starts over: centred, zoom 1, no turn.
  const view = state.source === source ? state : { source, crop: { x: 0, y: 0 }, zoom: 1, rotation: 0 };
  if (view !== state) setState(view);
  const set = (patch: Partial<typeof view>) => setState({ ...view, ...patch });

  const save = async () => {
    if (!area || saving) return;
    setSaving(true);
    let dataUrl: string;
    try {
      const image = await loadImage(source);
      dataUrl = renderCrop(image, area, view.rotation);
      // The avatar shows it only once it decodes.
      await loadImage(dataUrl);
    } catch {
      setSaving(false);
      onCancel();
      showError(PHOTO_ERROR);
      return;
    }
    await onSave(dataUrl);
  };

  // Inside the settings dialog, over its right side: a click in it stays inside the dialog.
  return (
    <aside
      role="dialog"
      aria-label="Upload profile photo"
      className="absolute inset-y-0 right-0 z-30 flex w-[362px] max-w-full flex-col border-l border-line bg-raised text-fg shadow-pop"
    >
      <header className="flex h-11 shrink-0 items-center justify-between border-b border-line pr-2.5 pl-4">
        <h2 className="text-[14px] font-semibold">Upload profile photo</h2>
        <CloseButton size={28} onClick={onCancel} />
      </header>
      <div className="flex flex-col gap-4 p-4">
        <div className="relative h-[215px] overflow-hidden rounded-lg bg-black">
          <Cropper
            image={source}
            crop={view.crop}
            zoom={view.zoom}
            rotation={view.rotation}
            aspect={1}
            cropShape="round"
            showGrid={false}
            minZoom={1}
            maxZoom={3}
            onCropChange={(crop) => set({ crop })}
            onZoomChange={(zoom) => set({ zoom: clampZoom(zoom) })}
            onCropComplete={(_a, pixels) => setArea(pixels)}
          />
        </div>
        <div className="flex items-center gap-2">
          <PlainButton aria-label="Zoom out" className={roundButton} onClick={() => set({ zoom: clampZoom(view.zoom - 0.2) })}>
            <Icon name="minus" size={14} />
          </PlainButton>
          <input aria-label="Zoom" type="range" min={1} max={3} step={0.01} value={view.zoom} onChange={(e) => set({ zoom: clampZoom(Number(e.target.value)) })} className="min-w-0 flex-1 accent-[var(--color-accent)]" />
          <PlainButton aria-label="Zoom in" className={roundButton} onClick={() => set({ zoom: clampZoom(view.zoom + 0.2) })}>
            <Icon name="plus" size={14} />
          </PlainButton>
          <PlainButton aria-label="Rotate counter-clockwise" className={roundButton} onClick={() => set({ rotation: turned(view.rotation, -90) })}>
            <span aria-hidden className="text-[15px]">↺</span>
          </PlainButton>
          <PlainButton aria-label="Rotate clockwise" className={roundButton} onClick={() => set({ rotation: turned(view.rotation, 90) })}>
            <span aria-hidden className="text-[15px]">↻</span>
          </PlainButton>
        </div>
      </div>
      <footer className="mt-auto flex items-center justify-end gap-3 border-t border-line px-4 py-3">
        <ActionButton variant="secondary" disabled={saving} onClick={onReplace}>
          Replace
        </ActionButton>
        <ActionButton disabled={saving || !area} onClick={() => void save()}>
          Save
        </ActionButton>
      </footer>
    </aside>
  );
}
