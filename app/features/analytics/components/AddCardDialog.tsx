// "Add a card": the catalogue by group, each card added or marked as added.
import { CARD_GROUPS, CARDS, type LayoutEntry } from "../../../lib/analytics";
import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";

export function AddCardDialog({ layout, texting, onAdd, onReset, onClose }: { layout: readonly LayoutEntry[]; texting: boolean; onAdd: (id: string) => void; onReset: () => void; onClose: () => void }) {
  const added = new Set(layout.map((e) => e.id));
  const offered = CARDS.filter((c) => texting || !c.needsTexting);
  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && onClose()}
      title="Add a card"
      width={560}
      footer={
        <div className="flex w-full items-center justify-between">
          <ActionButton variant="secondary" onClick={onReset}>
            Reset to default
          </ActionButton>
          <ActionButton onClick={onClose}>Done</ActionButton>
        </div>
      }
    >
      <p className="text-[13px] leading-[18px] text-fg-muted">Every card reads the page's filter. Added cards go to the bottom; drag them where you want.</p>
      {CARD_GROUPS.map((group) => {
        const cards = offered.filter((c) => c.group === group);
        if (cards.length === 0) return null;
        return (
          <section key={group} className="flex flex-col gap-1" aria-label={group}>
            <h3 className="pt-2 text-[11px] font-medium tracking-wide text-fg-subtle uppercase">{group}</h3>
            {cards.map((c) => (
              <div key={c.id} className="flex items-center gap-3 rounded-md py-1.5" data-catalogue-card={c.id}>
                <span className="flex min-w-0 flex-1 flex-col">
                  <span className="text-[13px] font-medium">{c.title}</span>
                  <span className="text-[12px] leading-[16px] text-fg-muted">{c.blurb}</span>
                </span>
                {added.has(c.id) ? (
                  <span className="text-[12px] text-fg-muted">✓ Added</span>
                ) : (
                  <ActionButton variant="secondary" aria-label={`Add ${c.title}`} onClick={() => onAdd(c.id)}>
                    Add
                  </ActionButton>
                )}
              </div>
            ))}
          </section>
        );
      })}
    </DialogShell>
  );
}
