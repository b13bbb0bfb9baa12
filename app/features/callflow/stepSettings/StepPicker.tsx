// The choice of where a branch leads: a step already in the flow, or a new
// step of any kind, linked at once.
import { useRef, useState, type KeyboardEvent } from "react";
import { FloatingPanel } from "../../../ui/foundations/FloatingPanel";
import { EmptyListLine } from "../../../ui/foundations/ListRow";
import { SearchField } from "../../../ui/foundations/SearchField";
import { Icon } from "../../../ui/icons/Icon";
import { STEP_KINDS, titleOf, type FlowNode } from "../model";
import { stepTargets } from "../model/kinds/ringSteps";
import { StepIcon } from "../editor/stepLook";
import type { BranchHandle } from "./branchHandle";

function noteOf(node: FlowNode): string | null {
  if (node.data.kind === "play" && typeof node.data.soundName === "string" && node.data.soundName) return node.data.soundName;
  if (node.data.kind === "ring") {
    const n = stepTargets(node.data.targets).length;
    if (n > 0) return n === 1 ? "1 target" : `${n} targets`;
  }
  return null;
}

const Heading = ({ children }: { children: string }) => <div className="px-2 pt-2 pb-1 text-[11px] font-medium tracking-wide text-fg-subtle uppercase">{children}</div>;

export function StepPicker({ branch, branches, label }: { branch: string; branches: BranchHandle; label: string }) {
  const trigger = useRef<HTMLButtonElement>(null);
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const chosen = branches.targetOf(branch);
  const q = query.trim().toLowerCase();
  const match = (title: string) => q === "" || title.toLowerCase().includes(q);
  const steps = branches.steps.filter((n) => match(titleOf(n.data)));
  const kinds = STEP_KINDS.filter((k) => match(k.title));
  const close = () => {
    setOpen(false);
    setQuery("");
    trigger.current?.focus();
  };
  const search = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLDivElement>(null);
  // The search field and the options form one column the arrow keys walk: down from the
  // field to the first option, up from the first option back to the field.
  const walk = (e: KeyboardEvent<HTMLDivElement>) => {
    const options = [...(list.current?.querySelectorAll<HTMLElement>("[role=option]") ?? [])];
    if (options.length === 0) return;
    const at = options.indexOf(document.activeElement as HTMLElement);
    const next = e.key === "ArrowDown" ? Math.min(at + 1, options.length - 1) : e.key === "ArrowUp" ? at - 1 : e.key === "Home" && at >= 0 ? 0 : e.key === "End" && at >= 0 ? options.length - 1 : null;
    if (next === null) return;
    e.preventDefault();
    if (next < 0) search.current?.querySelector("input")?.focus();
    else options[next]!.focus();
  };
  return (
    <>
      <button
        ref={trigger}
        type="button"
        role="combobox"
        aria-expanded={open}
        aria-haspopup="listbox"
        aria-label={label}
        onClick={() => (open ? close() : setOpen(true))}
        onKeyDown={(e) => {
          if (e.key !== "ArrowDown" || open) return;
          e.preventDefault();
          setOpen(true);
        }}
        className="inline-flex h-8 w-full max-w-[240px] items-center gap-2 rounded-md border border-line-strong bg-surface px-2 text-[13px] hover:bg-hover"
      >
        {chosen ? <StepIcon kind={chosen.data.kind} size={20} muted /> : null}
        <span className={chosen ? "min-w-0 flex-1 truncate text-left" : "min-w-0 flex-1 truncate text-left text-fg-subtle"}>{chosen ? titleOf(chosen.data) : "Select a step"}</span>
        <Icon name="chevronDown" size={14} className="shrink-0 text-fg-muted" />
      </button>
      <FloatingPanel open={open} anchorRef={trigger} onDismiss={close} width={280} placement="bottom-end" label="Steps" className="max-h-[380px]">
        <div ref={search} onKeyDown={walk} className="border-b border-line p-1.5">
          <SearchField value={query} onChange={setQuery} placeholder="Search steps…" size="sm" />
        </div>
        <div ref={list} onKeyDown={walk} role="listbox" aria-label="Steps" className="min-h-0 flex-1 overflow-y-auto p-1">
          {steps.length > 0 && (
            <div role="group" aria-label="In this flow">
              <Heading>In this flow</Heading>
              {steps.map((n) => {
                const note = noteOf(n);
                return (
                  <button
                    key={n.id}
                    type="button"
                    role="option"
                    aria-selected={chosen?.id === n.id}
                    onClick={() => {
                      branches.link(branch, n.id);
                      close();
                    }}
                    className="flex min-h-9 w-full items-center gap-2 rounded-md px-2 text-left text-[13px] outline-none hover:bg-hover focus-visible:bg-hover focus-visible:ring-2 focus-visible:ring-accent"
                  >
                    <StepIcon kind={n.data.kind} size={22} />
                    <span className="min-w-0 flex-1 truncate">{titleOf(n.data)}</span>
                    {note && <span className="max-w-[110px] shrink-0 truncate text-[12px] text-fg-muted">{note}</span>}
                  </button>
                );
              })}
            </div>
          )}
          {kinds.length > 0 && (
            <div role="group" aria-label="Create new step">
              <Heading>Create new step</Heading>
              {kinds.map((k) => (
                <button
                  key={k.type}
                  type="button"
                  role="option"
                  aria-selected={false}
                  onClick={() => {
                    branches.create(branch, k.type);
                    close();
                  }}
                  className="flex min-h-9 w-full items-center gap-2 rounded-md px-2 text-left text-[13px] outline-none hover:bg-hover focus-visible:bg-hover focus-visible:ring-2 focus-visible:ring-accent"
                >
                  <StepIcon kind={k.type} size={22} />
                  <span className="min-w-0 flex-1 truncate">{k.title}</span>
                </button>
              ))}
            </div>
          )}
          {steps.length === 0 && kinds.length === 0 && <EmptyListLine noun="steps" />}
        </div>
      </FloatingPanel>
    </>
  );
}
