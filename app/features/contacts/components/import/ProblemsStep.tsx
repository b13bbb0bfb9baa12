import { problemText, type Problem } from "../../import/prepareRows";

export function ProblemsStep({ problems, goingIn }: { problems: readonly Problem[]; goingIn: number }) {
  return (
    <div className="flex flex-col gap-3">
      <p className="text-[13px] text-fg-muted">Fix these in your sheet and import again — the other {goingIn.toLocaleString()} go in either way.</p>
      <ul className="flex flex-col divide-y divide-line rounded-lg border border-line">
        {problems.map((p, i) => (
          <li key={`${p.line}-${i}`} className="flex items-center gap-3 px-3 py-2 text-[13px]">
            <span className="w-16 shrink-0 font-medium text-fg">Row {p.line}</span>
            <span className="min-w-0 flex-1 truncate text-fg-muted">{p.value}</span>
            <span className="shrink-0 text-danger">{problemText(p.reason)}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}
