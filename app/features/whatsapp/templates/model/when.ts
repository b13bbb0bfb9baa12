// When an earlier send went, as a field's source says it: "today",
// "yesterday", else "on" and the day as the thread's day captions write it.
const WEEKDAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"];
const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];
const startOfDay = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();

export function sentWhen(at: Date, now: Date): string {
  const days = Math.round((startOfDay(now) - startOfDay(at)) / 86_400_000);
  if (days === 0) return "today";
  if (days === 1) return "yesterday";
  if (days >= 2 && days <= 6) return `on ${WEEKDAYS[at.getDay()]}`;
  const short = `${MONTHS[at.getMonth()]} ${at.getDate()}`;
  return `on ${at.getFullYear() === now.getFullYear() ? short : `${short}, ${at.getFullYear()}`}`;
}
