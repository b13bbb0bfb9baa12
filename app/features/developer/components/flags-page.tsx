import { useId, useMemo, useState } from "react";
import { useStore } from "zustand";
import {
  OVERRIDE_CHOICES,
  flagOverrideRows,
  overrideCount,
  overrideFromChoice,
  runtimeConfigStore,
  type FlagOverrideRow,
  type OverrideChoice,
} from "../../../lib/flags";

function countText(shown: number, total: number): string {
  return `${shown} of ${total} ${total === 1 ? "flag" : "flags"}`;
}

function ServerValue({ row, loaded, overridden }: { row: FlagOverrideRow; loaded: boolean; overridden: boolean }) {
  if (!loaded) return <>—</>;
  const text = String(row.serverValue);
  return overridden ? <s className="text-gray-400">{text}</s> : <>{text}</>;
}

/** Lists every flag with the service's value and lets this device override each one. */
export function DeveloperFlagsPage() {
  const config = useStore(runtimeConfigStore, (state) => state.config);
  const overrides = useStore(runtimeConfigStore, (state) => state.overrides);
  const loaded = useStore(runtimeConfigStore, (state) => state.hasLoaded);
  const [search, setSearch] = useState("");
  const headingId = useId();

  const rows = useMemo(() => flagOverrideRows(config, overrides), [config, overrides]);
  const needle = search.trim().toLowerCase();
  const shown = needle ? rows.filter((row) => row.flag.toLowerCase().includes(needle)) : rows;
  const overridden = overrideCount(overrides);
  const { setOverride, clearOverrides } = runtimeConfigStore.getState();

  return (
    <section aria-labelledby={headingId} className="flex flex-col gap-4 p-6">
      <nav aria-label="Breadcrumb">
        <ol className="flex text-lg font-semibold">
          <li id={headingId} aria-current="page">
            Developer [internal]
          </li>
        </ol>
      </nav>
      <p className="text-sm text-gray-600">Feature flags, overridden on this device only.</p>
      <div className="flex items-center gap-3">
        <input
          type="search"
          aria-label="Search flags"
          value={search}
          onChange={(event) => setSearch(event.target.value)}
          className="w-64 rounded border border-gray-300 px-2 py-1 text-sm"
        />
        <span className="text-sm text-gray-600" aria-live="polite">
          {countText(shown.length, rows.length)}
        </span>
        <button
          type="button"
          disabled={overridden === 0}
          onClick={() => clearOverrides()}
          className="ml-auto rounded border border-gray-300 px-3 py-1 text-sm disabled:opacity-50"
        >
          {overridden === 0 ? "Reset" : `Reset (${overridden})`}
        </button>
      </div>
      <table className="w-full text-left text-sm">
        <thead>
          <tr className="border-b border-gray-200">
            <th scope="col" className="py-2">
              Flag
            </th>
            <th scope="col" className="py-2">
              Server
            </th>
            <th scope="col" className="py-2">
              Override
            </th>
          </tr>
        </thead>
        <tbody>
          {shown.map((row) => (
            <tr key={row.flag} className="border-b border-gray-100">
              <th scope="row" className="py-1 font-mono font-normal">
                {row.flag}
              </th>
              <td className="py-1">
                <ServerValue row={row} loaded={loaded} overridden={row.choice !== "default"} />
              </td>
              <td className="py-1">
                <select
                  aria-label={`${row.flag} override`}
                  value={row.choice}
                  onChange={(event) => setOverride(row.flag, overrideFromChoice(event.target.value as OverrideChoice))}
                  className="rounded border border-gray-300 px-1 py-0.5"
                >
                  {OVERRIDE_CHOICES.map((choice) => (
                    <option key={choice.value} value={choice.value}>
                      {choice.label}
                    </option>
                  ))}
                </select>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}
