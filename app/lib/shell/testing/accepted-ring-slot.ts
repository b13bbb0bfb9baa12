import type { ShellRing } from "../inbound-ring";
import type { FakeShell } from "./fake-shell";

/** The fake shell's accepted ring: `put` one, and `take_accepted_ring` gives it out once. */
export function installAcceptedRingSlot(fake: FakeShell): { put(ring: ShellRing | null): void } {
  let accepted: ShellRing | null = null;
  fake.commands.take_accepted_ring = () => {
    const ring = accepted;
    accepted = null;
    return ring;
  };
  return {
    put(ring) {
      accepted = ring;
    },
  };
}
