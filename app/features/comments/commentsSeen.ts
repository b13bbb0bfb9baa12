// Who records that a comment thread was read. The home gives the seen-state
// writer once, so every comment list (a text's side panel, a call panel's
// tab) marks its parent seen without each opener passing it along.
export type CommentsSeenMarker = (parentId: string, newestAt: number) => void;

let marker: CommentsSeenMarker | null = null;

export function connectCommentsSeen(next: CommentsSeenMarker | null): void {
  marker = next;
}

export const commentsSeenMarker = (): CommentsSeenMarker | null => marker;
