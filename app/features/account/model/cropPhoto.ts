// The profile photo's crop: the image turned within its bounding box, the
// chosen area cut out and scaled down in the same draw, so a phone's
// 12-megapixel picture becomes a PNG of at most 512 px a side.
export const PHOTO_MAX_SIDE = 512;
export const PHOTO_ERROR = "Couldn't process that image. Please try another.";

export interface Area {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The bounding box of a w×h image turned by `degrees`. */
export function rotatedBox(width: number, height: number, degrees: number): { width: number; height: number } {
  const r = (degrees * Math.PI) / 180;
  const cos = Math.abs(Math.cos(r));
  const sin = Math.abs(Math.sin(r));
  // Round away the float noise of quarter turns (cos 90° is 6e-17, not 0).
  const fix = (v: number) => Math.round(v * 1e6) / 1e6;
  return { width: fix(cos * width + sin * height), height: fix(sin * width + cos * height) };
}

export interface CropPlan {
  /** The output canvas. */
  width: number;
  height: number;
  /** Output pixels per source pixel. */
  scale: number;
  box: { width: number; height: number };
}

/** The output size for a chosen area of the turned image, capped at `maxSide` on its longer side. */
export function cropPlan(image: { width: number; height: number }, area: Area, degrees: number, maxSide = PHOTO_MAX_SIDE): CropPlan {
  const box = rotatedBox(image.width, image.height, degrees);
  const longer = Math.max(area.width, area.height);
  const scale = longer > maxSide ? maxSide / longer : 1;
  return {
    width: Math.max(1, Math.round(area.width * scale)),
    height: Math.max(1, Math.round(area.height * scale)),
    scale,
    box,
  };
}

export class PhotoError extends Error {
  constructor() {
    super(PHOTO_ERROR);
  }
}

/** Draws the turned image's area onto a canvas in one pass and answers it as a PNG data URL. */
export function renderCrop(image: CanvasImageSource & { naturalWidth: number; naturalHeight: number }, area: Area, degrees: number, doc: Document = document): string {
  const plan = cropPlan({ width: image.naturalWidth, height: image.naturalHeight }, area, degrees);
  const canvas = doc.createElement("canvas");
  canvas.width = plan.width;
  canvas.height = plan.height;
  const ctx = canvas.getContext("2d");
  if (!ctx) throw new PhotoError();
  ctx.imageSmoothingQuality = "high";
  ctx.scale(plan.scale, plan.scale);
  ctx.translate(-area.x, -area.y);
  ctx.translate(plan.box.width / 2, plan.box.height / 2);
  ctx.rotate((degrees * Math.PI) / 180);
  ctx.drawImage(image, -image.naturalWidth / 2, -image.naturalHeight / 2);
  let url: string;
  try {
    url = canvas.toDataURL("image/png");
  } catch {
    throw new PhotoError();
  }
  // A canvas that cannot encode answers "data:," rather than failing.
  if (!url.startsWith("data:image/png;base64,") || url.length <= "data:image/png;base64,".length) throw new PhotoError();
  return url;
}

/** Loads an image from a URL; a file that is no image fails with the photo error. */
export async function loadImage(url: string, doc: Document = document): Promise<HTMLImageElement> {
  const img = doc.createElement("img");
  img.src = url;
  try {
    await img.decode();
  } catch {
    throw new PhotoError();
  }
  if (!img.naturalWidth || !img.naturalHeight) throw new PhotoError();
  return img;
}

/** Turns by a quarter, kept within 0–359°. */
export const turned = (degrees: number, by: 90 | -90) => (((degrees + by) % 360) + 360) % 360;
export const clampZoom = (zoom: number) => Math.min(3, Math.max(1, Math.round(zoom * 100) / 100));
