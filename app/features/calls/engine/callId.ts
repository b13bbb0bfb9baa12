// An attempt's id: the time in milliseconds in base 36, "-", four random base-36 characters.
export function newCallId(now: number = Date.now()): string {
  let suffix = "";
  for (let i = 0; i < 4; i++) suffix += Math.floor(Math.random() * 36).toString(36);
  return `${now.toString(36)}-${suffix}`;
}
