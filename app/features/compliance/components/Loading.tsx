/** Bars standing in for a form while its requirements are read. */
export function FormLoading({ label = "Loading requirements" }: { label?: string }) {
  return (
    <div data-loading="" aria-busy="true" aria-label={label} className="flex flex-col gap-2">
      <div className="h-9 animate-pulse rounded-md bg-hover" />
      <div className="h-9 animate-pulse rounded-md bg-hover" />
      <div className="h-9 w-2/3 animate-pulse rounded-md bg-hover" />
    </div>
  );
}

/** A read that failed, with the way to read it again. */
export function ReadFailed({ text, onRetry }: { text: string; onRetry: () => void }) {
  return (
    <div role="alert" className="flex items-center justify-between gap-3 rounded-md border border-line bg-sunken px-3 py-2.5 text-[13px]">
      <span className="text-danger">{text}</span>
      <button type="button" className="shrink-0 font-medium text-accent hover:underline" onClick={onRetry}>
        Try again
      </button>
    </div>
  );
}
