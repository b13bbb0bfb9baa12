import { describe, expect, it } from "vitest";
import { stickersFromRows } from "./useReceivedStickers";

describe("received stickers", () => {
  it("lists distinct pictures, newest first", () => {
    const rows = [
      { media: { id: "m1", url: "https://x/a.webp" }, createdAt: new Date(1000) },
      { media: { id: "m2", url: "https://x/b.webp" }, createdAt: new Date(3000) },
      { media: { id: "m3", url: "https://x/a.webp" }, createdAt: new Date(2000) },
      { media: null, createdAt: new Date(4000) },
      { media: "{\"id\":\"m4\",\"url\":\"https://x/c.webp\"}", createdAt: 5000 },
    ];
    expect(stickersFromRows(rows)).toEqual([
      { url: "https://x/c.webp", mediaId: "m4" },
      { url: "https://x/b.webp", mediaId: "m2" },
      { url: "https://x/a.webp", mediaId: "m3" },
    ]);
  });
});
