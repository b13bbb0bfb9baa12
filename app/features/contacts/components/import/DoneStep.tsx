import { ActionButton } from "../../../../ui/foundations/buttons";
import { Icon } from "../../../../ui/icons/Icon";
import { downloadLeftOut } from "../../import/files";
import { leftOutRows, type Problem } from "../../import/prepareRows";
import { plural, type ImportResult } from "../../import/wizard";

function Tile({ label, value }: { label: string; value: number }) {
  return (
    <div className="flex flex-1 flex-col gap-0.5 rounded-lg border border-line px-3 py-2.5">
      <span className="text-[12px] text-fg-muted">{label}</span>
      <span className="text-[20px] leading-[26px] font-semibold text-fg">{value.toLocaleString()}</span>
    </div>
  );
}

export function DoneStep({ result, ownProblems }: { result: ImportResult; ownProblems: readonly Problem[] }) {
  const added = result.created + result.updated;
  const leftOut = leftOutRows(ownProblems, result.problems);
  return (
    <div className="flex flex-col items-center gap-4 py-2 text-center">
      <span className="flex size-10 items-center justify-center rounded-full bg-accent-soft text-accent">
        <Icon name="check" size={20} />
      </span>
      <div>
        <p className="text-[16px] font-semibold text-fg">{result.name} is in</p>
        <p className="text-[13px] text-fg-muted">
          {added.toLocaleString()} {plural(added, "contact", "contacts")} added to your workspace address book
        </p>
      </div>
      <div className="flex w-full gap-3 text-left">
        <Tile label="Added" value={result.created} />
        <Tile label="Updated" value={result.updated} />
        <Tile label="Skipped" value={result.skipped} />
        <Tile label="Left out" value={leftOut.length} />
      </div>
      {leftOut.length > 0 && (
        <ActionButton variant="secondary" onClick={() => downloadLeftOut(leftOut)}>
          <Icon name="download" size={14} />
          Download the {leftOut.length.toLocaleString()} {plural(leftOut.length, "row", "rows")} we left out
        </ActionButton>
      )}
    </div>
  );
}
