// What a list says when it has nothing to show, once it has loaded.

export type EmptyKind = { kind: "search"; query: string } | { kind: "archived" } | { kind: "caughtUp" } | { kind: "none" };

export function emptyKind(input: { query: string; searching: boolean; archived: boolean; anyRows: boolean }): EmptyKind {
  if (input.searching) return { kind: "search", query: input.query };
  if (input.archived) return { kind: "archived" };
  if (input.anyRows) return { kind: "caughtUp" };
  return { kind: "none" };
}

export function emptyTexts(empty: EmptyKind): { title: string; detail: string } {
  switch (empty.kind) {
    case "search":
      return { title: "No matches", detail: empty.query.trim() ? `Nothing matches "${empty.query.trim()}"` : "Try a different search" };
    case "archived":
      return { title: "No archived conversations", detail: "Conversations you archive will show up here" };
    case "caughtUp":
      return { title: "You're all caught up", detail: "Nothing left in this view" };
    case "none":
      return { title: "No conversations yet", detail: "New messages and calls will show up here" };
  }
}

export function EmptyList({ empty }: { empty: EmptyKind }) {
  const { title, detail } = emptyTexts(empty);
  return (
    <div data-empty-list={empty.kind} className="flex flex-1 flex-col items-center justify-center gap-1 px-8 pb-16 text-center">
      <p className="text-[14px] leading-[20px] font-semibold text-fg">{title}</p>
      <p className="text-[13px] leading-[18px] text-fg-muted">{detail}</p>
    </div>
  );
}
