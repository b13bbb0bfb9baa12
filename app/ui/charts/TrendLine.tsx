// A single-series trend of the buckets, drawn as an SVG line with a soft area under it.
export function TrendLine({ values, height = 96, color, ariaLabel }: { values: readonly number[]; height?: number; color: string; ariaLabel?: string }) {
  const width = 300;
  const largest = Math.max(1, ...values);
  const step = values.length > 1 ? width / (values.length - 1) : 0;
  const points = values.map((v, i) => [values.length > 1 ? i * step : width / 2, height - 2 - (Math.max(0, v) / largest) * (height - 4)] as const);
  const line = points.map(([x, y]) => `${x.toFixed(1)},${y.toFixed(1)}`).join(" ");
  const area = points.length > 0 ? `M${points[0]![0]},${height} L${line.replaceAll(" ", " L")} L${points[points.length - 1]![0]},${height} Z` : "";
  return (
    <svg role="img" aria-label={ariaLabel} viewBox={`0 0 ${width} ${height}`} preserveAspectRatio="none" className="w-full" style={{ height }} data-chart="trend">
      {points.length > 0 && <path d={area} fill={color} opacity={0.12} />}
      {points.length > 1 && <polyline points={line} fill="none" stroke={color} strokeWidth={2} vectorEffect="non-scaling-stroke" strokeLinejoin="round" />}
      {points.length === 1 && <circle cx={points[0]![0]} cy={points[0]![1]} r={3} fill={color} />}
    </svg>
  );
}
