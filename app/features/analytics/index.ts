// The Analytics page of the home frame.
export { AnalyticsPage, type AnalyticsPageProps } from "./components/AnalyticsPage";
