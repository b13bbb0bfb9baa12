// The line chooser: which own number a call (or a message) goes out from.
// With one line it only shows that line; with several it opens a menu.
import { Menu as BaseMenu } from "@base-ui/react/menu";
import { Fragment } from "react";
import { cn } from "../../../ui/foundations/cn";
import { Menu, MenuGroupLabel } from "../../../ui/foundations/Menu";
import { Icon } from "../../../ui/icons/Icon";

export interface ChooserLine {
  id: string;
  name: string;
  display: string;
  emoji?: string;
  whatsapp?: boolean;
}

function Mark({ line }: { line: ChooserLine }) {
  if (line.whatsapp) return <Icon name="whatsapp" size={14} className="text-success" />;
  if (line.emoji) return <span aria-hidden>{line.emoji}</span>;
  return <Icon name="phone" size={14} className="text-fg-muted" />;
}

const buttonClass =
  "inline-flex h-7 max-w-full items-center gap-1.5 rounded-md border border-line bg-surface px-2 text-[13px] font-medium text-fg outline-none focus-visible:outline-2 focus-visible:outline-accent";

export function LineChooser<L extends ChooserLine>({ lines, selectedId, onSelect, label = "Call with" }: { lines: readonly L[]; selectedId: string | null; onSelect: (line: L) => void; label?: string }) {
  const selected = lines.find((l) => l.id === selectedId) ?? lines[0] ?? null;
  const face = (
    <>
      {selected ? <Mark line={selected} /> : null}
      <span className="truncate">{selected ? selected.name : "No number"}</span>
    </>
  );
  if (lines.length <= 1) {
    return (
      <span className={cn(buttonClass, "cursor-default")} data-line-chooser="" aria-label={`${label}: ${selected?.name ?? "No number"}`}>
        {face}
      </span>
    );
  }
  // Phone lines first, then the WhatsApp lines under their heading, each in the order given.
  const ordered = [...lines.filter((l) => !l.whatsapp), ...lines.filter((l) => l.whatsapp)];
  const firstWhatsapp = ordered.findIndex((l) => l.whatsapp);
  return (
    <Menu
      width="auto"
      trigger={
        <button type="button" className={cn(buttonClass, "hover:bg-hover")} data-line-chooser="" aria-label={`${label}: ${selected?.name ?? "No number"}`}>
          {face}
          <Icon name="chevronDown" size={14} className="shrink-0 text-fg-subtle" />
        </button>
      }
    >
      <div className="w-[270px]" role="presentation">
        <BaseMenu.RadioGroup value={selected?.id ?? ""} onValueChange={(id) => {
          const line = lines.find((l) => l.id === id);
          if (line) onSelect(line);
        }}>
          {ordered.map((line, i) => (
            <Fragment key={line.id}>
              {i === firstWhatsapp && <MenuGroupLabel>WhatsApp</MenuGroupLabel>}
              <BaseMenu.RadioItem
                value={line.id}
                className="flex min-h-11 w-full cursor-default items-center gap-2 rounded-md px-2 py-1 text-left outline-none select-none data-[highlighted]:bg-hover"
              >
                <span className="flex w-5 shrink-0 justify-center">
                  <Mark line={line} />
                </span>
                <span className="flex min-w-0 flex-1 flex-col">
                  <span className="truncate text-[14px] text-fg">{line.name}</span>
                  <span className="truncate text-[12px] text-fg-subtle">{line.display}</span>
                </span>
                <BaseMenu.RadioItemIndicator className="flex shrink-0 items-center text-accent" keepMounted={false}>
                  <Icon name="check" size={14} />
                </BaseMenu.RadioItemIndicator>
              </BaseMenu.RadioItem>
            </Fragment>
          ))}
        </BaseMenu.RadioGroup>
      </div>
    </Menu>
  );
}
