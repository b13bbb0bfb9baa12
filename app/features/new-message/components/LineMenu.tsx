import { cn } from "../../../ui/foundations/cn";
import { Menu, MenuCheckboxItem, MenuGroupLabel, MenuSeparator } from "../../../ui/foundations/Menu";
import { Icon } from "../../../ui/icons/Icon";
import type { MessageLine } from "../model/lines";

function LineGlyph({ line }: { line: MessageLine }) {
  if (line.channel === "whatsapp") return <Icon name="whatsapp" size={14} />;
  return <span aria-hidden>{line.emoji || "📞"}</span>;
}

function LineLabel({ line }: { line: MessageLine }) {
  return (
    <span className="flex min-w-0 flex-1 items-center gap-2">
      <LineGlyph line={line} />
      <span className="truncate">{line.name || line.display}</span>
      <span className="ml-auto shrink-0 text-[12px] text-fg-subtle">{line.display}</span>
    </span>
  );
}

const triggerClass = "inline-flex h-8 min-w-0 max-w-full items-center gap-2 rounded-md border border-line px-2.5 text-[13px] text-fg";

/** The line a new message goes out from; inert with a single line. */
export function LineMenu({ lines, chosen, onChoose }: { lines: readonly MessageLine[]; chosen: MessageLine | null; onChoose: (line: MessageLine) => void }) {
  if (!chosen) return <span className={cn(triggerClass, "text-fg-subtle")}>No number</span>;
  const label = (
    <>
      <LineGlyph line={chosen} />
      <span className="truncate font-medium">{chosen.name || chosen.display}</span>
      <span className="shrink-0 text-fg-subtle">{chosen.display}</span>
    </>
  );
  if (lines.length < 2) return <span className={triggerClass} data-line-menu="inert">{label}</span>;
  const sms = lines.filter((l) => l.channel === "sms");
  const whatsapp = lines.filter((l) => l.channel === "whatsapp");
  return (
    <Menu
      width="wide"
      trigger={
        <button type="button" aria-label="Message from" className={cn(triggerClass, "hover:bg-hover")}>
          {label}
          <Icon name="chevronDown" size={12} />
        </button>
      }
    >
      {sms.map((line) => (
        <MenuCheckboxItem key={line.id} checked={line.id === chosen.id} onCheckedChange={() => onChoose(line)}>
          <LineLabel line={line} />
        </MenuCheckboxItem>
      ))}
      {whatsapp.length > 0 && (
        <>
          {sms.length > 0 && <MenuSeparator />}
          <MenuGroupLabel>WhatsApp</MenuGroupLabel>
          {whatsapp.map((line) => (
            <MenuCheckboxItem key={line.id} checked={line.id === chosen.id} onCheckedChange={() => onChoose(line)}>
              <LineLabel line={line} />
            </MenuCheckboxItem>
          ))}
        </>
      )}
    </Menu>
  );
}
