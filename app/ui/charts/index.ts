// Hand-drawn charts (CSS and SVG): stacked bars, a trend line, bar rows, a share bar, a heat grid and figures.
export { StackedBars, ChartLegend, type ChartSeries, type ChartBucket } from "./StackedBars";
export { FigureRow, type Figure } from "./FigureRow";
export { stackSegments, largestTotal, barShare, MIN_SEGMENT_PX } from "./barGeometry";
export { SERIES_COLORS } from "./seriesColors";
export { TrendLine } from "./TrendLine";
export { BarRows, type BarRow } from "./BarRows";
export { ShareBar } from "./ShareBar";
export { HeatGrid, type HeatCell } from "./HeatGrid";
