// Assignment sentences, mention chips and comment threads under calls and texts.
export { assignmentSentence, isAssignmentEvent, type AssignmentSentence, type SentencePart } from "../../lib/assignment/assignmentSentence";
export { AssignmentEventRow, showsArchive, type AssignmentEventRowProps } from "./components/AssignmentEventRow";
export { MentionBody, mentionParts, rosterNames, type MentionPart, type MentionTone } from "../../ui/mentions";
export { CommentsPanel, type CommentsPanelProps } from "./components/CommentsPanel";
export { openMessageComments } from "./openComments";
export { connectCommentsSeen, type CommentsSeenMarker } from "./commentsSeen";
export { rosterFromUsers, mentionCandidates, personName, type RosterPerson } from "./roster";
export { useNumberRoster } from "./hooks/useRoster";
export { useComments, type CommentParent } from "./hooks/useComments";
export { postComment, POST_COMMENT_FAILED, type CommentParentType } from "./api/postComment";
