import { matchIndex } from "../model/excerpt";

/** The text with the first case-insensitive occurrence of the query emphasised. */
export function Highlight({ text, query }: { text: string; query: string }) {
  const at = matchIndex(text, query);
  if (at < 0) return <>{text}</>;
  return (
    <>
      {text.slice(0, at)}
      <mark className="rounded-sm bg-accent-soft px-px font-semibold text-inherit">{text.slice(at, at + query.length)}</mark>
      {text.slice(at + query.length)}
    </>
  );
}
