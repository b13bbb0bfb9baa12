import { QueryClient } from "@tanstack/react-query";

/** The one query client of the page, on the query library's defaults. */
export const queryClient = new QueryClient();
