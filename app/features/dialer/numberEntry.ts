// The number being dialled. A call is placed only for the number that Call
// or Enter confirmed: any edit afterwards takes the confirmation back, so a
// half-typed number is never dialled as a longer one later.
import { createStore } from "zustand/vanilla";

export const INVALID_NUMBER_TEXT = "Enter a valid phone number";

export interface Readout {
  dtmf: string;
  number: string;
  name: string;
}

export const EMPTY_READOUT: Readout = { dtmf: "", number: "", name: "" };

export interface EntryState {
  text: string;
  /** Confirmed and waiting to be placed (until a line exists). */
  pending: boolean;
  fieldError: string | null;
  readout: Readout;
  /** Placed here; the call view takes over once the call leaves "idle". */
  waitingForCall: boolean;
}

export const EMPTY_ENTRY: EntryState = { text: "", pending: false, fieldError: null, readout: EMPTY_READOUT, waitingForCall: false };

/** Only digits, "+", "*" and "#" stay. */
export function stripNumber(input: string): string {
  return input.replace(/[^0-9+*#]/g, "");
}

export type EntryStore = ReturnType<typeof createEntryStore>;

export function createEntryStore() {
  const store = createStore<EntryState>(() => EMPTY_ENTRY);
  const edit = (text: string) => store.setState({ text, pending: false, fieldError: null });
  return Object.assign(store, {
    reset: () => store.setState(EMPTY_ENTRY, true),
    setNumber: (input: string) => edit(stripNumber(input)),
    append: (key: string) => edit(store.getState().text + stripNumber(key)),
    remove: () => {
      const { text } = store.getState();
      if (text) edit(text.slice(0, -1));
    },
    /** Call or Enter with a number: confirmed when it reads as a phone number, else the field says why. */
    confirm: (e164: string | null) => {
      if (e164) store.setState({ pending: true, fieldError: null });
      else store.setState({ pending: false, fieldError: INVALID_NUMBER_TEXT });
    },
    /** A number chosen elsewhere (a contact, another screen): shown and confirmed at once. */
    dialNumber: (text: string, e164: string | null) => {
      store.setState({ text: stripNumber(text), pending: e164 !== null, fieldError: e164 ? null : INVALID_NUMBER_TEXT });
    },
    placed: (readout: Readout) => store.setState({ pending: false, fieldError: null, readout, waitingForCall: true }),
    rejected: () => store.setState({ pending: false, fieldError: INVALID_NUMBER_TEXT }),
    clearPending: () => store.setState({ pending: false }),
    stopWaiting: () => store.setState({ waitingForCall: false }),
    setReadout: (readout: Partial<Readout>) => store.setState((s) => ({ readout: { ...s.readout, ...readout } })),
  });
}
