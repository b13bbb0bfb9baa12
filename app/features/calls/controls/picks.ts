// Who the add-someone picker has picked: teammates, dialled numbers and
// contacts' numbers.
import { useMemo, useState } from "react";
import type { Picks } from "./room";

export interface PickState {
  userIds: string[];
  dialled: string[];
  contactNumbers: string[];
}

export const NO_PICKS: PickState = { userIds: [], dialled: [], contactNumbers: [] };

const toggle = (list: string[], value: string) => (list.includes(value) ? list.filter((v) => v !== value) : [...list, value]);

export const pickOps = {
  toggleMember: (s: PickState, userId: string): PickState => ({ ...s, userIds: toggle(s.userIds, userId) }),
  toggleContact: (s: PickState, e164: string): PickState => ({ ...s, contactNumbers: toggle(s.contactNumbers, e164) }),
  addDialled: (s: PickState, e164: string): PickState => (s.dialled.includes(e164) ? s : { ...s, dialled: [...s.dialled, e164] }),
  removeDialled: (s: PickState, e164: string): PickState => ({ ...s, dialled: s.dialled.filter((n) => n !== e164) }),
};

/** Dialled numbers first, then contacts' numbers, each once. */
export function picksOf(s: PickState): Picks {
  return { userIds: [...s.userIds], numbers: [...new Set([...s.dialled, ...s.contactNumbers])] };
}

export const pickCount = (s: PickState) => {
  const picks = picksOf(s);
  return picks.userIds.length + picks.numbers.length;
};

export function usePicks() {
  const [state, setState] = useState<PickState>(NO_PICKS);
  return useMemo(
    () => ({
      ...state,
      picks: picksOf(state),
      count: pickCount(state),
      toggleMember: (id: string) => setState((s) => pickOps.toggleMember(s, id)),
      toggleContact: (n: string) => setState((s) => pickOps.toggleContact(s, n)),
      addDialled: (n: string) => setState((s) => pickOps.addDialled(s, n)),
      removeDialled: (n: string) => setState((s) => pickOps.removeDialled(s, n)),
      clear: () => setState(NO_PICKS),
    }),
    [state],
  );
}
