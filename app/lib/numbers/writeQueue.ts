// One write at a time per number. The settings screens send quick writes
// (two flips of a switch, two hours edits); replies can come back in any
// order, and each reply is a whole record that is stored as it arrives. With
// one queue per number the record stored last is the one written last, and
// each write can start from the record the one before it stored.

type Task<T> = () => Promise<T>;

export interface WriteQueue {
  /** Runs the task after every earlier task of the key has settled; a failure does not stop later tasks. */
  run<T>(key: string, task: Task<T>): Promise<T>;
  /** How many tasks of the key are waiting or running. */
  pending(key: string): number;
}

export function createWriteQueue(): WriteQueue {
  const tails = new Map<string, Promise<unknown>>();
  const counts = new Map<string, number>();
  return {
    run<T>(key: string, task: Task<T>): Promise<T> {
      const previous = tails.get(key) ?? Promise.resolve();
      counts.set(key, (counts.get(key) ?? 0) + 1);
      const result = previous.then(
        () => task(),
        () => task(),
      );
      const settled = result.then(
        () => undefined,
        () => undefined,
      );
      tails.set(key, settled);
      void settled.then(() => {
        const left = (counts.get(key) ?? 1) - 1;
        if (left <= 0) {
          counts.delete(key);
          if (tails.get(key) === settled) tails.delete(key);
        } else counts.set(key, left);
      });
      return result;
    },
    pending: (key) => counts.get(key) ?? 0,
  };
}

/** The pages' queue: number, business-hours and auto-reply writes of one number share it. */
export const numberWrites = createWriteQueue();
