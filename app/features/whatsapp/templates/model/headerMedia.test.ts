import { describe, expect, it } from "vitest";
import { HOSTILE_KEYS } from "../../../../lib/lookup";
import { createHeaderUploader, dropPrompt, MEDIA_RULES, mediaRule, refusal, type HeaderUpload } from "./headerMedia";

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

const MB = 1024 * 1024;

describe("header media", () => {
  it.each([
    ["image", { type: "image/png", size: 5 * MB }, null],
    ["image", { type: "image/jpeg", size: 5 * MB + 1 }, "That picture is over 5 MB"],
    ["image", { type: "image/gif", size: 10 }, "The header takes a JPG or PNG picture"],
    ["video", { type: "video/3gpp", size: 16 * MB }, null],
    ["video", { type: "video/mp4", size: 16 * MB + 1 }, "That video is over 16 MB"],
    ["document", { type: "application/zip", size: 100 * MB }, null],
    ["document", { type: "", size: 100 * MB + 1 }, "That document is over 100 MB"],
  ])("a %s header refuses %j: %s", (kind, file, text) => {
    expect(refusal(kind, file)).toBe(text);
  });

  it("prompts with the kind's article", () => {
    expect(dropPrompt("image")).toBe("Drop an image, paste one, or choose");
    expect(dropPrompt("video")).toBe("Drop a video, paste one, or choose");
  });

  it("a late answer for a replaced file is ignored; the newer file wins", async () => {
    const answers = new Map<string, ReturnType<typeof deferred<string>>>();
    const states: Array<HeaderUpload<string> | null> = [];
    const uploader = createHeaderUploader<string>({
      upload: (file) => {
        const d = deferred<string>();
        answers.set(file, d);
        return d.promise;
      },
      onChange: (s) => states.push(s),
      onError: () => undefined,
    });
    uploader.choose("old.png");
    uploader.choose("new.png");
    answers.get("new.png")!.resolve("file_new");
    await Promise.resolve();
    answers.get("old.png")!.resolve("file_old");
    await new Promise((r) => setTimeout(r, 0));
    expect(states.at(-1)).toEqual({ file: "new.png", status: "stored", fileId: "file_new" });
    expect(states.some((s) => s?.status === "stored" && s.fileId === "file_old")).toBe(false);
  });

  it("a failed upload clears the file and reports; a failure of a replaced file does not", async () => {
    const answers = new Map<string, ReturnType<typeof deferred<string>>>();
    const states: Array<HeaderUpload<string> | null> = [];
    const errors: Array<string | null> = [];
    const uploader = createHeaderUploader<string>({
      upload: (file) => {
        const d = deferred<string>();
        answers.set(file, d);
        return d.promise;
      },
      onChange: (s) => states.push(s),
      onError: (m) => errors.push(m),
    });
    uploader.choose("a.png");
    uploader.choose("b.png");
    answers.get("a.png")!.reject(new Error("old failure"));
    await new Promise((r) => setTimeout(r, 0));
    expect(states.at(-1)).toEqual({ file: "b.png", status: "uploading" });
    answers.get("b.png")!.reject(new Error("That file cannot be sent"));
    await new Promise((r) => setTimeout(r, 0));
    expect(states.at(-1)).toBeNull();
    expect(errors).toEqual(["That file cannot be sent"]);
  });
});

describe("a header kind from the service", () => {
  it.each(HOSTILE_KEYS)("%s takes the document rule", (kind) => expect(mediaRule(kind)).toBe(MEDIA_RULES.document));
});
