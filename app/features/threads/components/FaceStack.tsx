import { Avatar } from "../../../ui/foundations/Avatar";

export interface Face {
  id: string;
  name: string;
  photoUrl?: string | null;
  /** Drawn at half opacity. */
  absent?: boolean;
  /** Added to the tooltip as " · {hint}". */
  hint?: string;
}

/** The "+n" chip's tooltip: the first 8 names, then " and {n} more". */
export function overflowTitle(names: readonly string[]): string {
  const shown = names.slice(0, 8).join(", ");
  return names.length > 8 ? `${shown} and ${names.length - 8} more` : shown;
}

/** Round faces, each over a quarter of the one before; the rest collapse into "+n". */
export function FaceStack({ people, max = 4, size = 16 }: { people: readonly Face[]; max?: number; size?: number }) {
  if (people.length === 0) return <span className="text-fg-subtle">—</span>;
  const shown = people.length > max ? people.slice(0, max - 1) : people;
  const rest = people.slice(shown.length);
  const overlap = -Math.round(size / 4);
  return (
    <span data-face-stack="" className="inline-flex items-center">
      {shown.map((person, index) => (
        <span
          key={person.id}
          title={person.hint ? `${person.name} · ${person.hint}` : person.name}
          className="inline-flex rounded-full ring-2 ring-surface"
          style={{ marginLeft: index === 0 ? 0 : overlap, opacity: person.absent ? 0.5 : 1 }}
        >
          <Avatar name={person.name} photoUrl={person.photoUrl ?? null} size={size} teammate />
        </span>
      ))}
      {rest.length > 0 ? (
        <span
          title={overflowTitle(rest.map((p) => p.name))}
          className="inline-flex items-center justify-center rounded-full bg-sunken px-1 font-semibold text-fg-muted ring-2 ring-surface"
          style={{ marginLeft: overlap, height: size, minWidth: size, fontSize: Math.max(9, Math.round(size * 0.5)) }}
        >
          +{rest.length}
        </span>
      ) : null}
    </span>
  );
}
