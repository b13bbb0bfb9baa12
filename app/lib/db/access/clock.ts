// The store time of every write comes from here, so tests can pin it.
let now: () => number = () => Date.now();

export function storeTime(): number {
  return now();
}

export function setStoreClock(clock: () => number): () => void {
  const previous = now;
  now = clock;
  return () => {
    now = previous;
  };
}
