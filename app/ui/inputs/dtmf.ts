/** Keypad tones: [high, low] frequencies in hertz. */
const highs = [1209, 1336, 1477, 1633];
const lows = [697, 770, 852, 941];
const layout = ["123A", "456B", "789C", "*0#D"];

const table = new Map<string, readonly [number, number]>();
layout.forEach((row, r) => [...row].forEach((key, c) => table.set(key, [highs[c]!, lows[r]!])));

export function dtmfPair(key: string): readonly [number, number] | null {
  return table.get(key.toUpperCase()) ?? null;
}
