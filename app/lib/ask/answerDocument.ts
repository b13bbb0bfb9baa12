// An answer's text read as one Markdown document (tables, task lists,
// strikethrough and footnotes included), kept cheap while it streams in.
//
// The text is read again only from the last place where what came before can
// no longer change: the start of a top-level block that follows a blank line
// and whose first line is complete (nothing written later reopens the block
// before it), and, in a table at the end, the start of the row after a
// finished one (rows are read line by line). Settled blocks keep their nodes,
// so whoever draws them can skip them.
//
// Link and footnote labels are the one thing Markdown resolves across the
// whole document: every piece is read with the labels defined anywhere in the
// answer, and a settled piece that could use a label is read again when the
// set of labels changes.
import type { Definition, FootnoteDefinition, Nodes, Parents, RootContent, Table, TableRow } from "mdast";
import { fromMarkdown } from "mdast-util-from-markdown";
import { gfmFromMarkdown } from "mdast-util-gfm";
import { gfm } from "micromark-extension-gfm";

const OPTIONS = { extensions: [gfm()], mdastExtensions: [gfmFromMarkdown()] };

export interface LinkTarget {
  url: string;
  title: string | null;
}

export interface Footnote {
  id: string;
  number: number;
  node: FootnoteDefinition;
}

/** What a piece of the answer defines and cites. */
interface Found {
  /** Link labels, whitespace folded, in order. */
  links: string[];
  /** Footnote labels, in order. */
  notes: string[];
  definitions: Definition[];
  footnotes: FootnoteDefinition[];
  /** Footnote identifiers cited outside footnote definitions, in order. */
  cites: string[];
}

interface Piece {
  /** Where its text starts and where the next piece starts. */
  start: number;
  end: number;
  node: RootContent;
  found: Found;
  /** The labels it was read with. */
  readWith: string;
}

/** The finished rows of a table at the end of the answer. */
interface TableRows {
  /** Where the unsettled part starts, and the table's first line. */
  from: number;
  start: number;
  /** The header and delimiter lines. */
  head: string;
  header: TableRow;
  rows: TableRow[];
  /** Where the first unfinished row's line starts. */
  rowsEnd: number;
  readWith: string;
}

export interface AnswerDocument {
  readonly text: string;
  readonly blocks: readonly RootContent[];
  /** Link definitions by identifier, the first of each label winning. */
  readonly links: ReadonlyMap<string, LinkTarget>;
  /** Changes only when a link definition does. */
  readonly linksKey: string;
  /** Cited footnotes in the order of their first citation. */
  readonly footnotes: readonly Footnote[];
  readonly footnoteNumbers: ReadonlyMap<string, number>;
  /** Changes only when the numbering does. */
  readonly footnotesKey: string;
  /** @internal what the next read of a longer text starts from. */
  readonly settled: { readonly pieces: readonly Piece[]; readonly end: number; readonly table: TableRows | null };
}

interface Placed {
  node: RootContent;
  start: number;
  end: number;
  /** Maps an offset of a position inside the node to one in the answer. */
  at: (offset: number) => number;
}

const labelsKey = (links: Iterable<string>, notes: Iterable<string>) => JSON.stringify([[...new Set(links)].sort(), [...new Set(notes)].sort()]);

function parseKey(key: string): [string[], string[]] {
  return JSON.parse(key) as [string[], string[]];
}

/** Definitions that make the given labels known, each alone and followed by a blank line. */
function labelsPrefix(key: string): string {
  const [links, notes] = parseKey(key);
  return links.map((l) => `[${l}]: #\n\n`).join("") + notes.map((n) => `[^${n}]: -\n\n`).join("");
}

/**
 * Reads `source` (which starts at a line start) with the given labels known;
 * `at` maps an offset in `source` to one in the answer.
 */
function read(source: string, key: string, at: (offset: number) => number): Placed[] {
  const prefix = labelsPrefix(key);
  const tree = fromMarkdown(prefix + source, OPTIONS);
  const inAnswer = (offset: number) => at(offset - prefix.length);
  const placed: Placed[] = [];
  for (const node of tree.children) {
    if (node.position!.start.offset! < prefix.length) continue;
    placed.push({ node, start: inAnswer(node.position!.start.offset!), end: inAnswer(node.position!.end.offset!), at: inAnswer });
  }
  return placed;
}

const foldLabel = (label: string) => label.replace(/[\t\n\r ]+/g, " ").trim();

function find(nodes: readonly Nodes[], found: Found = { links: [], notes: [], definitions: [], footnotes: [], cites: [] }, inNote = false): Found {
  for (const node of nodes) {
    if (node.type === "definition") {
      found.definitions.push(node);
      if (node.label != null) found.links.push(foldLabel(node.label));
    } else if (node.type === "footnoteDefinition") {
      found.footnotes.push(node);
      if (node.label != null) found.notes.push(node.label);
    } else if (node.type === "footnoteReference" && !inNote) {
      found.cites.push(node.identifier);
    }
    if ("children" in node) find((node as Parents).children, found, inNote || node.type === "footnoteDefinition");
  }
  return found;
}

const lineStart = (text: string, offset: number) => text.lastIndexOf("\n", offset - 1) + 1;

const EMPTY: AnswerDocument["settled"] = { pieces: [], end: 0, table: null };

/**
 * The answer `text` as one Markdown document. Given the document read from an
 * earlier, shorter state of the same answer, only the unsettled end is read.
 */
export function readAnswer(text: string, previous?: AnswerDocument | null): AnswerDocument {
  const kept = previous && text.startsWith(previous.text) ? previous.settled : EMPTY;
  const pieces = [...kept.pieces];
  const from = kept.end;
  const settledKey = labelsKey(
    pieces.flatMap((p) => p.found.links),
    pieces.flatMap((p) => p.found.notes),
  );

  // The unsettled end, from the finished rows of its table when it starts with one.
  let table = kept.table && kept.table.from === from && kept.table.readWith === settledKey ? kept.table : null;
  let tail = table ? readFromRows(text, table, settledKey) : null;
  if (!tail) {
    table = null;
    tail = read(text.slice(from), settledKey, (o) => from + o);
  }
  let tailFound = find(tail.map((p) => p.node));
  if (table && labelsKey([...parseKey(settledKey)[0], ...tailFound.links], [...parseKey(settledKey)[1], ...tailFound.notes]) !== settledKey) {
    // A label defined after the table: its finished rows are read again with it.
    table = null;
    tail = read(text.slice(from), settledKey, (o) => from + o);
    tailFound = find(tail.map((p) => p.node));
  }
  const tailKey = labelsKey([...parseKey(settledKey)[0], ...tailFound.links], [...parseKey(settledKey)[1], ...tailFound.notes]);

  // Blocks followed by a blank line and a complete first line of the next one settle.
  let end = from;
  let i = 0;
  for (; i < tail.length - 1; i++) {
    const block = tail[i]!;
    const next = tail[i + 1]!;
    if (!/\n[ \t]*\n/.test(text.slice(block.end, next.start))) break;
    if (text.indexOf("\n", next.start) < 0) break;
    const nextLine = lineStart(text, next.start);
    pieces.push({ start: end, end: nextLine, node: block.node, found: find([block.node]), readWith: tailKey });
    end = nextLine;
  }
  const open = tail.slice(i);
  const openFound = i === 0 ? tailFound : find(open.map((p) => p.node));

  // Labels of the whole answer; settled pieces read without some of them are read again.
  const allKey = labelsKey(
    [...pieces.flatMap((p) => p.found.links), ...openFound.links],
    [...pieces.flatMap((p) => p.found.notes), ...openFound.notes],
  );
  for (let k = 0; k < pieces.length; k++) {
    const piece = pieces[k]!;
    if (piece.readWith === allKey) continue;
    const source = text.slice(piece.start, piece.end);
    const again = source.includes("[") ? read(source, allKey, (o) => piece.start + o) : null;
    pieces[k] = again?.length === 1 ? { ...piece, node: again[0]!.node, found: find([again[0]!.node]), readWith: allKey } : { ...piece, readWith: allKey };
  }

  const nextTable = tableRows(text, open[0], end, allKey, i === 0 ? table : null);
  const links = new Map<string, LinkTarget>();
  const notes = new Map<string, FootnoteDefinition>();
  const cites: string[] = [];
  for (const found of [...pieces.map((p) => p.found), openFound]) {
    for (const d of found.definitions) if (!links.has(d.identifier)) links.set(d.identifier, { url: d.url, title: d.title ?? null });
    for (const f of found.footnotes) if (!notes.has(f.identifier)) notes.set(f.identifier, f);
    cites.push(...found.cites);
  }
  const footnotes = numberFootnotes(cites, notes);
  return {
    text,
    blocks: [...pieces.map((p) => p.node), ...open.map((p) => p.node)],
    links,
    linksKey: JSON.stringify([...links]),
    footnotes,
    footnoteNumbers: new Map(footnotes.map((f) => [f.id, f.number])),
    footnotesKey: footnotes.map((f) => f.id).join("\n"),
    settled: { pieces, end, table: nextTable },
  };
}

/** Reads the table's head and what follows its finished rows; null when that is no longer a table. */
function readFromRows(text: string, table: TableRows, key: string): Placed[] | null {
  const rest = text.slice(table.rowsEnd);
  const at = (o: number) => (o < table.head.length ? table.start + o : table.rowsEnd + o - table.head.length);
  const placed = read(table.head + rest, key, at);
  const first = placed[0];
  if (!first || first.node.type !== "table" || lineStart(text, first.start) !== table.start || first.node.children.length < 2) return null;
  const node: Table = { ...first.node, children: [table.header, ...table.rows, ...first.node.children.slice(1)] };
  placed[0] = { ...first, node };
  return placed;
}

/** The finished rows of the table that opens the unsettled end, when it has some. */
function tableRows(text: string, first: Placed | undefined, from: number, key: string, known: TableRows | null): TableRows | null {
  if (!first || first.node.type !== "table") return null;
  const rows = first.node.children;
  if (rows.length < 3) return null;
  const last = rows[rows.length - 1]!;
  const rowsEnd = lineStart(text, first.at(last.position!.start.offset!));
  const start = lineStart(text, first.start);
  const head = known?.head ?? text.slice(start, lineStart(text, first.at(rows[1]!.position!.start.offset!)));
  return { from, start, head, header: rows[0]!, rows: rows.slice(1, -1), rowsEnd, readWith: key };
}

function numberFootnotes(cites: string[], notes: Map<string, FootnoteDefinition>): Footnote[] {
  const order: string[] = [];
  const cite = (id: string) => {
    if (notes.has(id) && !order.includes(id)) order.push(id);
  };
  cites.forEach(cite);
  // Notes cited only from other notes follow, in the order they are reached.
  for (let i = 0; i < order.length; i++) {
    const inside = find(notes.get(order[i]!)!.children, undefined, false).cites;
    inside.forEach(cite);
  }
  return order.map((id, i) => ({ id, number: i + 1, node: notes.get(id)! }));
}
