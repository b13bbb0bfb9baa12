// Comment and notification bodies with their mention tokens drawn as chips.
export { MentionBody } from "./MentionBody";
export { mentionParts, rosterNames, type MentionPart, type MentionTone } from "./mentionParts";
