import { ActionButton } from "../../../ui/foundations/buttons";
import { Avatar } from "../../../ui/foundations/Avatar";
import type { PublishDescription } from "../model";

/** Under the header while a newer published version is known. */
export function NewerVersionBanner({ description, publisher, onLoadLatest }: { description: PublishDescription; publisher: { name: string | null; email: string | null; photoUrl: string | null } | null; onLoadLatest: () => void }) {
  return (
    <div role="status" data-newer-version="" className="flex shrink-0 items-center gap-3 border-b border-line bg-accent-soft px-4 py-2 text-[13px]">
      <Avatar name={publisher?.name ?? description.who} email={publisher?.email ?? null} photoUrl={publisher?.photoUrl ?? null} teammate size={24} />
      <span className="min-w-0 flex-1">
        {description.who} published this call flow {description.when}. Your copy is from before that.
      </span>
      <ActionButton variant="secondary" onClick={onLoadLatest}>
        Load latest
      </ActionButton>
    </div>
  );
}
