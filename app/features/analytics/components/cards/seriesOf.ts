// Series of the stacked charts, in the order and words they are shown.
import { SERIES_COLORS, type ChartBucket, type ChartSeries } from "../../../../ui/charts";
import type { Counts } from "../../../../lib/analytics";
import type { Bucket } from "../../../../lib/analytics";

export const OUTCOME_SERIES: ChartSeries[] = [
  { key: "teammate", label: "Teammate", color: SERIES_COLORS.blue },
  { key: "ai", label: "AI receptionist", color: SERIES_COLORS.violet },
  { key: "voicemail", label: "Voicemail", color: SERIES_COLORS.amber },
  { key: "hung_up", label: "Hung up", color: SERIES_COLORS.grey },
  { key: "missed", label: "Missed", color: SERIES_COLORS.red },
];
export const CALL_DIRECTION_SERIES: ChartSeries[] = [
  { key: "incoming", label: "Inbound", color: SERIES_COLORS.blue },
  { key: "outgoing", label: "Outbound", color: SERIES_COLORS.teal },
];
export const MESSAGE_DIRECTION_SERIES: ChartSeries[] = [
  { key: "inbound", label: "Received", color: SERIES_COLORS.blue },
  { key: "outbound", label: "Sent", color: SERIES_COLORS.teal },
];
export const MESSAGE_SENDER_SERIES: ChartSeries[] = [
  { key: "contact", label: "Received", color: SERIES_COLORS.blue },
  { key: "user", label: "Sent by teammate", color: SERIES_COLORS.teal },
  { key: "ai", label: "Sent by AI", color: SERIES_COLORS.violet },
];

export const chartBuckets = (buckets: readonly Bucket[], days: readonly Counts[], series: readonly ChartSeries[]): ChartBucket[] =>
  buckets.map((b, i) => ({ label: b.label, values: series.map((s) => days[i]?.[s.key] ?? 0) }));
