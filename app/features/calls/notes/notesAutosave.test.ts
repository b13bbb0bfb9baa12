import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { NoteResult } from "./callNotes";
import { NOTES_AUTOSAVE_MS, NotesAutosave, type StoredNote } from "./notesAutosave";

function setup(results: NoteResult<StoredNote>[] = []) {
  const save = vi.fn(async (_id: string, body: string): Promise<NoteResult<StoredNote>> => results.shift() ?? { ok: true, value: { body, updatedAt: 1000 } });
  const onError = vi.fn();
  const notes = new NotesAutosave({ save, onError });
  return { notes, save, onError };
}

const settle = async () => {
  await vi.advanceTimersByTimeAsync(0);
};

describe("notes autosave", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("saves once 800 ms after the last change; a change within 800 ms postpones it", async () => {
    const { notes, save } = setup();
    notes.setCallLogId("cl_1");
    notes.change("<p>a</p>");
    await vi.advanceTimersByTimeAsync(700);
    notes.change("<p>ab</p>");
    await vi.advanceTimersByTimeAsync(NOTES_AUTOSAVE_MS - 1);
    expect(save).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(save).toHaveBeenCalledTimes(1);
    expect(save).toHaveBeenCalledWith("cl_1", "<p>ab</p>");
    expect(notes.getView()).toMatchObject({ saveState: "Saved", unsaved: false, shownBody: "<p>ab</p>" });
    await vi.advanceTimersByTimeAsync(5000);
    expect(save).toHaveBeenCalledTimes(1);
  });

  it("shows Saving… while the save runs", async () => {
    let finish!: (r: NoteResult<StoredNote>) => void;
    const save = vi.fn(() => new Promise<NoteResult<StoredNote>>((resolve) => (finish = resolve)));
    const notes = new NotesAutosave({ save, onError: vi.fn() });
    notes.setCallLogId("cl_1");
    notes.change("<p>x</p>");
    await vi.advanceTimersByTimeAsync(NOTES_AUTOSAVE_MS);
    expect(notes.getView().saveState).toBe("Saving…");
    finish({ ok: true, value: { body: "<p>x</p>", updatedAt: 5 } });
    await settle();
    expect(notes.getView().saveState).toBe("Saved");
  });

  it("keeps the edit after a failed save, says why, and tries again at the next change", async () => {
    const { notes, save, onError } = setup([{ ok: false, error: "Couldn't save note" }]);
    notes.setCallLogId("cl_1");
    notes.change("<p>agreed: refund</p>");
    await vi.advanceTimersByTimeAsync(NOTES_AUTOSAVE_MS);
    expect(onError).toHaveBeenCalledWith("Couldn't save note");
    expect(notes.getView()).toMatchObject({ shownBody: "<p>agreed: refund</p>", unsaved: true, saveState: null });
    notes.change("<p>agreed: refund.</p>");
    await vi.advanceTimersByTimeAsync(NOTES_AUTOSAVE_MS);
    expect(save).toHaveBeenCalledTimes(2);
    expect(notes.getView()).toMatchObject({ unsaved: false, saveState: "Saved" });
  });

  it("waits for the call's log id, saying Not saved yet, then saves", async () => {
    const { notes, save } = setup();
    notes.change("<p>early</p>");
    await vi.advanceTimersByTimeAsync(5000);
    expect(save).not.toHaveBeenCalled();
    expect(notes.getView().saveState).toBe("Not saved yet");
    notes.setCallLogId("cl_1");
    await vi.advanceTimersByTimeAsync(NOTES_AUTOSAVE_MS);
    expect(save).toHaveBeenCalledWith("cl_1", "<p>early</p>");
  });

  it("keeps the ended call's log id: notes typed afterwards save to it, and closing saves what waits", async () => {
    const { notes, save } = setup();
    notes.setCallLogId("cl_1");
    // The call ends: the engine has no runner any more.
    notes.setCallLogId(null);
    notes.change("<p>call back Friday</p>");
    expect(notes.getView().saveState).toBeNull();
    await vi.advanceTimersByTimeAsync(NOTES_AUTOSAVE_MS);
    expect(save).toHaveBeenLastCalledWith("cl_1", "<p>call back Friday</p>");

    notes.change("<p>call back Friday, 10am</p>");
    // Closed before the 800 ms are up.
    await notes.flush();
    expect(save).toHaveBeenLastCalledWith("cl_1", "<p>call back Friday, 10am</p>");
    expect(save).toHaveBeenCalledTimes(2);
  });

  it("saves what waits to the first call before another call's notes start", async () => {
    const { notes, save } = setup();
    notes.setCallLogId("cl_1");
    notes.change("<p>first call</p>");
    notes.setCallLogId("cl_2");
    await settle();
    expect(save).toHaveBeenCalledWith("cl_1", "<p>first call</p>");
    expect(notes.getView()).toEqual({ shownBody: "", saveState: null, unsaved: false });
  });

  it.each(["", "<p></p>", "<p>&nbsp; </p>"])("never saves an empty body %j", async (body) => {
    const { notes, save } = setup();
    notes.setStored({ body: "<p>old</p>", updatedAt: 1 });
    notes.setCallLogId("cl_1");
    notes.change(body);
    await vi.advanceTimersByTimeAsync(NOTES_AUTOSAVE_MS);
    await notes.flush();
    expect(save).not.toHaveBeenCalled();
  });

  it("shows a newer note from another editor unless something here is unsaved", async () => {
    const { notes } = setup([{ ok: true, value: { body: "<p>mine</p>", updatedAt: 100 } }]);
    notes.setCallLogId("cl_1");
    notes.setStored({ body: "<p>first</p>", updatedAt: 50 });
    expect(notes.getView().shownBody).toBe("<p>first</p>");
    notes.change("<p>mine</p>");
    await vi.advanceTimersByTimeAsync(NOTES_AUTOSAVE_MS);
    notes.setStored({ body: "<p>theirs</p>", updatedAt: 200 });
    expect(notes.getView().shownBody).toBe("<p>theirs</p>");

    notes.change("<p>typing</p>");
    notes.setStored({ body: "<p>theirs again</p>", updatedAt: 300 });
    expect(notes.getView().shownBody).toBe("<p>typing</p>");
  });

  it("an older stored note does not replace what was saved here", async () => {
    const { notes } = setup([{ ok: true, value: { body: "<p>mine</p>", updatedAt: 100 } }]);
    notes.setCallLogId("cl_1");
    notes.change("<p>mine</p>");
    await vi.advanceTimersByTimeAsync(NOTES_AUTOSAVE_MS);
    notes.setStored({ body: "<p>stale</p>", updatedAt: 90 });
    expect(notes.getView().shownBody).toBe("<p>mine</p>");
  });

  it("flushes a pending edit at once", async () => {
    const { notes, save } = setup();
    notes.setCallLogId("cl_1");
    notes.change("<p>bye</p>");
    await notes.flush();
    expect(save).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(NOTES_AUTOSAVE_MS);
    expect(save).toHaveBeenCalledTimes(1);
  });

  it("another call clears the edit and the save memory; a save in flight is forgotten", async () => {
    const { notes, save } = setup();
    notes.setCallLogId("cl_1");
    notes.change("<p>one</p>");
    await vi.advanceTimersByTimeAsync(NOTES_AUTOSAVE_MS);
    notes.setCallLogId("cl_2");
    expect(notes.getView()).toEqual({ shownBody: "", saveState: null, unsaved: false });
    notes.change("<p>two</p>");
    const flushing = notes.flush();
    notes.setCallLogId("cl_3");
    await flushing;
    expect(save).toHaveBeenLastCalledWith("cl_2", "<p>two</p>");
    expect(notes.getView().saveState).toBeNull();
  });
});
