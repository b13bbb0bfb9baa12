import type { FilterIcon } from "../../lib/calls";

// Small stroked drawings for the rule properties and the chip.
const paths: Record<FilterIcon | "filter", string> = {
  filter: "M4.5 6h15M7.5 12h9M10.5 18h3",
  calendar: "M5.5 6.5h13a1 1 0 0 1 1 1v11a1 1 0 0 1-1 1h-13a1 1 0 0 1-1-1v-11a1 1 0 0 1 1-1zM4.5 10.5h15M8.5 4.5v4M15.5 4.5v4",
  direction: "M7 16.5 17 6.5M10 6.5h7v7",
  status: "M12 3.5a8.5 8.5 0 1 0 0 17 8.5 8.5 0 0 0 0-17zM8.5 12.5l2.5 2.5 4.5-5",
  person: "M12 5a3.5 3.5 0 1 0 0 7 3.5 3.5 0 0 0 0-7zM5 19.5c.8-3.2 3.6-5 7-5s6.2 1.8 7 5",
  hash: "M9.5 4.5 8 19.5M16 4.5l-1.5 15M5 9h14.5M4.5 15H19",
  clock: "M12 3.5a8.5 8.5 0 1 0 0 17 8.5 8.5 0 0 0 0-17zM12 7.5V12l3 2",
  recording: "M12 7.5a4.5 4.5 0 1 0 0 9 4.5 4.5 0 0 0 0-9zM12 3.5a8.5 8.5 0 1 0 0 17 8.5 8.5 0 0 0 0-17z",
  summary: "M6 4.5h8.5l4 4V19a.5.5 0 0 1-.5.5H6a.5.5 0 0 1-.5-.5V5a.5.5 0 0 1 .5-.5zM8.5 11h7M8.5 14.5h7M8.5 8h3",
  transcript: "M5.5 5h13a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H10l-4 3v-3h-.5a2 2 0 0 1-2-2V7a2 2 0 0 1 2-2zM8 9.5h8M8 12.5h5",
  phone: "M8.2 4.5 9.9 8.4a1 1 0 0 1-.3 1.2l-1.7 1.3a10.5 10.5 0 0 0 5.2 5.2l1.3-1.7a1 1 0 0 1 1.2-.3l3.9 1.7a1 1 0 0 1 .6 1.1l-.5 2.4a1 1 0 0 1-1 .8A15 15 0 0 1 3.9 5.5a1 1 0 0 1 .8-1l2.4-.5a1 1 0 0 1 1.1.5z",
};

export function RuleIcon({ name, size = 14, className }: { name: FilterIcon | "filter"; size?: number; className?: string }) {
  return (
    <svg aria-hidden width={size} height={size} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={1.75} strokeLinecap="round" strokeLinejoin="round" className={className}>
      <path d={paths[name]} />
    </svg>
  );
}
