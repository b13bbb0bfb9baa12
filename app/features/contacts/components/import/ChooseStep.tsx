import { useRef } from "react";
import { Icon } from "../../../../ui/icons/Icon";
import { ActionButton, PlainButton } from "../../../../ui/foundations/buttons";
import { cn } from "../../../../ui/foundations/cn";
import { useFileDrop } from "../../../../ui/foundations/useFileDrop";
import { downloadTemplate } from "../../import/files";
import { MAX_ROWS } from "../../import/readSheet";
import type { WizardState } from "../../import/useContactImport";

const NEEDS = [
  "A header row — every column needs a name",
  "One row per person, each with a phone number",
  "Phone numbers in international format, starting with + and the country code",
  `Up to ${MAX_ROWS.toLocaleString()} rows and 10 MB`,
];

export function ChooseStep({ state, onFile }: { state: WizardState; onFile: (file: File) => void }) {
  const picker = useRef<HTMLInputElement>(null);
  const { over, dropProps } = useFileDrop(onFile);
  const { sheet, reading, readError } = state;
  const browse = () => picker.current?.click();

  return (
    <div className="flex flex-col gap-4">
      <input
        ref={picker}
        type="file"
        accept=".csv,text/csv"
        className="hidden"
        aria-label="CSV file"
        data-testid="csv-picker"
        onChange={(e) => {
          const file = e.target.files?.[0];
          // Cleared so the same file can be picked again.
          e.target.value = "";
          if (file) onFile(file);
        }}
      />
      <div
        data-testid="drop-area"
        data-over={over || undefined}
        {...dropProps}
        className={cn(
          "flex flex-col items-center justify-center gap-2 rounded-lg border-2 border-dashed px-4 py-7 text-center transition",
          over ? "border-accent bg-accent-soft" : "border-line-strong bg-sunken",
        )}
      >
        <Icon name="upload" size={22} className="text-fg-muted" />
        <p className="text-[14px] font-medium text-fg">{reading ? "Reading…" : "Drop a CSV here"}</p>
        <PlainButton className="text-[13px] font-medium text-accent hover:underline disabled:opacity-50" disabled={reading} onClick={browse}>
          or browse your computer
        </PlainButton>
      </div>
      {readError && (
        <div role="alert" className="flex items-center gap-2 rounded-md bg-danger-soft px-3 py-2 text-[13px] text-danger">
          <Icon name="warning" size={16} className="shrink-0" />
          {readError}
        </div>
      )}
      {!sheet ? (
        <div className="flex flex-col gap-2">
          <p className="text-[13px] font-semibold text-fg">What the file needs</p>
          <ul className="flex list-disc flex-col gap-1 pl-5 text-[13px] text-fg-muted">
            {NEEDS.map((line) => (
              <li key={line}>{line}</li>
            ))}
          </ul>
          <ActionButton variant="secondary" className="self-start" onClick={downloadTemplate}>
            <Icon name="download" size={14} />
            Download our template
          </ActionButton>
        </div>
      ) : (
        <>
          <div className="flex items-center gap-3 rounded-lg border border-line px-3 py-2.5">
            <Icon name="fileText" size={20} className="shrink-0 text-fg-muted" />
            <div className="min-w-0 flex-1">
              <p className="truncate text-[13px] font-medium text-fg">{sheet.fileName}</p>
              <p className="text-[12px] text-fg-muted">
                {sheet.rows.length.toLocaleString()} rows · {sheet.headings.length.toLocaleString()} columns
              </p>
            </div>
            <ActionButton variant="secondary" onClick={browse} disabled={reading}>
              Replace
            </ActionButton>
          </div>
          <div className="flex flex-col gap-2">
            <p className="text-[13px] font-semibold text-fg">First few rows</p>
            <div className="overflow-x-auto rounded-md border border-line">
              <table className="w-full text-left text-[12px]">
                <thead className="bg-sunken text-fg-muted">
                  <tr>
                    {sheet.headings.slice(0, 4).map((h) => (
                      <th key={h} className="px-2.5 py-1.5 font-medium">
                        {h}
                      </th>
                    ))}
                  </tr>
                </thead>
                <tbody>
                  {sheet.rows.slice(0, 4).map((row, i) => (
                    <tr key={i} className="border-t border-line">
                      {row.slice(0, 4).map((cell, column) => (
                        <td key={column} className="max-w-[150px] truncate px-2.5 py-1.5 text-fg">
                          {cell}
                        </td>
                      ))}
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
            <p className="text-[12px] text-fg-subtle">
              Showing {Math.min(4, sheet.rows.length).toLocaleString()} of {sheet.rows.length.toLocaleString()} rows
            </p>
          </div>
        </>
      )}
    </div>
  );
}
