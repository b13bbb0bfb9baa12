// Posting a comment under a call or text of a phone conversation.
import { apiErrorMessage, createComment } from "../../../lib/api";
import { syncCommentsFromAPI, type ServiceRecord } from "../../../lib/db";

export const POST_COMMENT_FAILED = "Failed to post comment";

export type CommentParentType = "call_log" | "sms_message";

export interface PostCommentInput {
  phoneNumberId: string;
  parentType: CommentParentType;
  parentId: string;
  body: string;
}

export type PostCommentResult = { success: true; serverId: string } | { success: false; error: string };

/** Posts one comment; the returned record is stored at once so the list shows it as the synced row. */
export async function postComment({ phoneNumberId, parentType, parentId, body }: PostCommentInput): Promise<PostCommentResult> {
  try {
    const answer = await createComment<ServiceRecord>(phoneNumberId, { body, parent_id: parentId, parent_type: parentType });
    const record = answer?.data;
    const id = record && typeof record === "object" ? (record as ServiceRecord).id : undefined;
    if (typeof id !== "string" || !id) return { success: false, error: POST_COMMENT_FAILED };
    await syncCommentsFromAPI([{ phone_number_id: phoneNumberId, parent_type: parentType, parent_id: parentId, body, mentions: [], ...(record as ServiceRecord), id }]);
    return { success: true, serverId: id };
  } catch (error) {
    return { success: false, error: apiErrorMessage(error) ?? POST_COMMENT_FAILED };
  }
}
