// The notes panel's edit and its saving: a change waits 800 ms and is then
// saved once, a failed save keeps the edit (the next change tries again), and
// a newer note from another editor replaces the shown body only while there
// is nothing unsaved here.
import { isEmptyNoteHtml, type NoteResult } from "./callNotes";

export const NOTES_AUTOSAVE_MS = 800;

export type SaveState = "Not saved yet" | "Saving…" | "Saved" | null;

export interface StoredNote {
  body: string;
  /** Milliseconds. */
  updatedAt: number;
}

export interface AutosaveDeps {
  save(callLogId: string, body: string): Promise<NoteResult<StoredNote>>;
  onError(text: string): void;
  timers?: { setTimeout(fn: () => void, ms: number): unknown; clearTimeout(id: unknown): void };
}

export interface AutosaveView {
  shownBody: string;
  saveState: SaveState;
  unsaved: boolean;
}

export class NotesAutosave {
  private edit: string | null = null;
  private savedBody: string | null = null;
  private savedAt = 0;
  private savedHere = false;
  private saving = false;
  private savingBody: string | null = null;
  private stored: StoredNote | null = null;
  private callLogId: string | null = null;
  private timer: unknown = null;
  private generation = 0;
  private view: AutosaveView = { shownBody: "", saveState: null, unsaved: false };
  private readonly listeners = new Set<() => void>();
  private readonly timers: NonNullable<AutosaveDeps["timers"]>;

  constructor(private readonly deps: AutosaveDeps) {
    this.timers = deps.timers ?? {
      setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
      clearTimeout: (id) => globalThis.clearTimeout(id as ReturnType<typeof setTimeout>),
    };
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  getView = (): AutosaveView => this.view;

  private baseline(): string {
    return this.savedBody ?? this.stored?.body ?? "";
  }

  private isUnsaved(): boolean {
    return this.edit !== null && this.edit !== this.baseline();
  }

  private publish(): void {
    const unsaved = this.isUnsaved();
    const saveState: SaveState = this.saving ? "Saving…" : unsaved && !this.callLogId ? "Not saved yet" : this.savedHere ? "Saved" : null;
    const shownBody = this.edit ?? this.stored?.body ?? "";
    const view = this.view;
    if (view.shownBody === shownBody && view.saveState === saveState && view.unsaved === unsaved) return;
    this.view = { shownBody, saveState, unsaved };
    for (const listener of [...this.listeners]) listener();
  }

  private cancelTimer(): void {
    if (this.timer === null) return;
    this.timers.clearTimeout(this.timer);
    this.timer = null;
  }

  private schedule(): void {
    this.cancelTimer();
    if (!this.isUnsaved() || !this.callLogId || isEmptyNoteHtml(this.edit ?? "")) return;
    this.timer = this.timers.setTimeout(() => {
      this.timer = null;
      void this.flush();
    }, NOTES_AUTOSAVE_MS);
  }

  /** The user changed the note. */
  change(body: string): void {
    this.edit = body;
    this.schedule();
    this.publish();
  }

  /** The stored note (from the local table) changed. */
  setStored(note: StoredNote | null): void {
    this.stored = note;
    if (note && note.updatedAt > this.savedAt && !this.isUnsaved()) {
      this.edit = null;
      this.savedBody = null;
    }
    this.publish();
  }

  /**
   * The call's log id. The notes stay with the call they were typed for: a
   * call that has ended (no id any more) keeps its id for them, and a
   * different call starts afresh once what waits is saved to the first.
   */
  setCallLogId(id: string | null): void {
    if (id === null || id === this.callLogId) return;
    if (this.callLogId !== null) {
      void this.flush();
      this.clear();
    }
    this.callLogId = id;
    this.schedule();
    this.publish();
  }

  /** Saves a pending edit now (closing the panel, leaving the window). */
  async flush(): Promise<void> {
    this.cancelTimer();
    const callLogId = this.callLogId;
    const body = this.edit;
    if (!callLogId || body === null || !this.isUnsaved() || isEmptyNoteHtml(body)) return;
    if (this.saving && body === this.savingBody) return;
    const generation = this.generation;
    this.saving = true;
    this.savingBody = body;
    this.publish();
    const result = await this.deps.save(callLogId, body);
    if (generation !== this.generation) return;
    this.saving = false;
    this.savingBody = null;
    if (result.ok) {
      this.savedBody = body;
      this.savedAt = result.value.updatedAt;
      this.savedHere = true;
    } else {
      this.deps.onError(result.error);
    }
    this.publish();
  }

  /** Forgets everything (a new window, another call). */
  clear(): void {
    this.cancelTimer();
    this.generation += 1;
    this.edit = null;
    this.savedBody = null;
    this.savedAt = 0;
    this.savedHere = false;
    this.saving = false;
    this.savingBody = null;
    this.publish();
  }
}
