import { cn } from "../../../ui/foundations/cn";
import type { SlashMenuState } from "../hooks/useSlashMenu";

/** The "/" menu above a composer's text box. Pointer presses keep the text box focused. */
export function SlashMenu({ menu }: { menu: SlashMenuState }) {
  if (!menu.open) return null;
  return (
    <div
      role="listbox"
      aria-label="Snippets"
      onMouseDown={(e) => e.preventDefault()}
      className="absolute right-0 bottom-full left-0 z-30 mb-2 flex max-h-[320px] flex-col overflow-hidden rounded-xl border border-line bg-raised text-fg shadow-pop"
    >
      <div className="flex items-center justify-between border-b border-line px-3 py-2">
        <span className="text-[12px] font-semibold text-fg-muted">Snippets</span>
        {menu.showNewAction && (
          <button type="button" onClick={menu.newSnippet} className="text-[12px] font-medium text-accent hover:underline">
            New snippet
          </button>
        )}
      </div>
      {menu.emptyState && (
        <div className="flex flex-col gap-0.5 px-3 pt-3 pb-1">
          <p className="text-[13px] font-medium">{menu.emptyState.title}</p>
          <p className="text-[12px] leading-[16px] text-fg-muted">{menu.emptyState.line}</p>
        </div>
      )}
      <div className="flex flex-col overflow-y-auto p-1">
        {menu.items.map((item, index) => (
          <button
            key={item.key}
            type="button"
            role="option"
            aria-selected={index === menu.highlight}
            onMouseEnter={() => menu.setHighlight(index)}
            onClick={() => menu.take(item)}
            className={cn("flex w-full flex-col items-start gap-0.5 rounded-md px-2 py-1.5 text-left", index === menu.highlight && "bg-hover")}
          >
            {item.kind === "snippet" ? (
              <>
                <span className="text-[13px] font-medium">{item.snippet.name}</span>
                <span className="line-clamp-1 text-[12px] text-fg-muted">{item.snippet.body}</span>
              </>
            ) : (
              <span className="text-[13px] font-medium text-accent">{item.label}</span>
            )}
          </button>
        ))}
      </div>
      <div className="flex gap-3 border-t border-line px-3 py-1.5 text-[11px] text-fg-subtle">
        {menu.hints.map((hint) => (
          <span key={hint}>{hint}</span>
        ))}
      </div>
    </div>
  );
}
