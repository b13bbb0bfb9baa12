import { sidePanelStore } from "../../lib/home";
import { CommentsPanel, type CommentsPanelProps } from "./components/CommentsPanel";

/** Opens the side panel with the comments of a text. */
export function openMessageComments(props: Omit<CommentsPanelProps, "parentType">): void {
  sidePanelStore.getState().openPanel({
    key: `comments:${props.parentId}`,
    title: "Message comments",
    body: <CommentsPanel key={props.parentId} parentType="sms_message" {...props} />,
  });
}
