export function SettingsLoading() {
  return <p className="p-6 text-[13px] text-fg-muted">Loading…</p>;
}
