// Small hooks over the workspace's numbers that screens outside the number settings use.
export { TEXTING_STATUSES, useHasTextingLines } from "./useHasTextingLines";
