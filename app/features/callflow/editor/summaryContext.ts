// The team data the cards' summaries read; null while summaries are off.
import { createContext, useContext } from "react";
import type { FlowSummaryContext } from "../summary";

export const SummaryContext = createContext<FlowSummaryContext | null>(null);
export const useSummaryContext = () => useContext(SummaryContext);
