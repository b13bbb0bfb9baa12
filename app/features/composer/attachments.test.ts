import { describe, expect, it } from "vitest";
import { MAX_ATTACHMENT_BYTES, acceptsType, dropOverlayText, fileBadge, sendLabel, sizeText, takeFiles, tooLargeMessage } from "./attachments";

const file = (name: string, type: string, size = 10) => new File([new Uint8Array(size)], name, { type });

describe("accept lists", () => {
  it.each([
    ["image/jpeg,image/png", "image/png", true],
    ["image/jpeg,image/png", "image/gif", false],
    ["image/*", "image/heic", true],
    ["image/*", "video/mp4", false],
    ["video/*, application/pdf", "application/pdf", true],
    ["", "application/zip", true],
    [" , ", "text/plain", true],
    ["image/png", "", false],
    ["IMAGE/PNG", "image/png", true],
  ])("%j takes %j: %s", (accept, type, expected) => {
    expect(acceptsType(accept, type)).toBe(expected);
  });
});

describe("taking files", () => {
  const pictures = Array.from({ length: 12 }, (_, i) => file(`p${i}.png`, "image/png"));

  it("keeps the first ten of twelve", () => {
    const { taken } = takeFiles(pictures, { count: 0, accept: "image/png", filter: true });
    expect(taken.map((f) => f.name)).toEqual(pictures.slice(0, 10).map((f) => f.name));
  });

  it("fills up to the cap from what is there", () => {
    expect(takeFiles(pictures, { count: 8, accept: "", filter: true }).taken).toHaveLength(2);
    expect(takeFiles(pictures, { count: 10, accept: "", filter: true }).taken).toHaveLength(0);
  });

  it("drops other types only when filtering", () => {
    const mixed = [file("a.png", "image/png"), file("b.pdf", "application/pdf")];
    expect(takeFiles(mixed, { count: 0, accept: "image/*", filter: true }).taken.map((f) => f.name)).toEqual(["a.png"]);
    expect(takeFiles(mixed, { count: 0, accept: "image/*", filter: false }).taken).toHaveLength(2);
  });

  it("refuses a file over the size limit and keeps the others", () => {
    const big = file("big.png", "image/png", 2048);
    const { taken, tooLarge } = takeFiles([file("a.png", "image/png"), big, file("b.png", "image/png")], { count: 0, accept: "", filter: true, maxBytes: 1024 });
    expect(taken.map((f) => f.name)).toEqual(["a.png", "b.png"]);
    expect(tooLarge).toEqual([big]);
    expect(tooLargeMessage([big], MAX_ATTACHMENT_BYTES)).toBe("“big.png” is larger than 5.0 MB, so it wasn't attached.");
    expect(tooLargeMessage([big, big], 1024)).toBe("2 files are larger than 1 KB, so they weren't attached.");
  });

  it("takes a file of exactly the limit", () => {
    expect(takeFiles([file("a.png", "image/png", 1024)], { count: 0, accept: "", filter: false, maxBytes: 1024 }).taken).toHaveLength(1);
  });
});

describe("labels", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1 KB"],
    [1536, "2 KB"],
    [1024 * 1023, "1023 KB"],
    [1024 * 1024, "1.0 MB"],
    [Math.round(2.46 * 1024 * 1024), "2.5 MB"],
  ])("%i bytes read %j", (bytes, text) => {
    expect(sizeText(bytes)).toBe(text);
  });

  it.each([
    ["report.pdf", 2048, "PDF · 2 KB"],
    ["archive.tar.gz", 10, "GZ · 10 B"],
    ["README", 10, "File · 10 B"],
    [".env", 10, "File · 10 B"],
    ["trailing.", 10, "File · 10 B"],
  ])("%s", (name, bytes, text) => {
    expect(fileBadge(name, bytes)).toBe(text);
  });

  it("says what a drop attaches and counts the send button", () => {
    expect(dropOverlayText("image/png")).toBe("Drop to attach photos");
    expect(dropOverlayText("")).toBe("Drop to attach — photos, videos and documents");
    expect([0, 1, 2, 10].map(sendLabel)).toEqual(["Send", "Send", "Send 2", "Send 10"]);
  });
});
