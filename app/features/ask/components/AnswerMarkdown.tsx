// An answer's text as Markdown with tables. No raw HTML is rendered; only
// https addresses become links (new tab, no referrer); pictures show their
// alternative text instead of fetching anything. The text is read as one
// document; blocks that stopped changing are not drawn again while it streams.
import { createContext, memo, useContext, useId, useMemo, useRef, type MouseEvent, type ReactNode } from "react";
import type { AlignType, FootnoteDefinition, List, ListItem, Nodes, PhrasingContent, RootContent, TableRow } from "mdast";
import { readAnswer, type AnswerDocument, type Footnote, type LinkTarget } from "../../../lib/ask";
import { LINK_TARGET, safeHref } from "../../../lib/links";

interface Resolved {
  links: ReadonlyMap<string, LinkTarget>;
  footnoteNumbers: ReadonlyMap<string, number>;
  /** Makes footnote ids unique among the answers on screen. */
  idPrefix: string;
}

const ResolvedContext = createContext<Resolved>({ links: new Map(), footnoteNumbers: new Map(), idPrefix: "" });

// Headings two levels smaller than written, still headings.
const HEADING_CLASS = [
  "mt-3 mb-1 text-[15px] font-semibold",
  "mt-3 mb-1 text-[14px] font-semibold",
  "mt-2 mb-1 text-[14px] font-semibold",
  "mt-2 mb-1 text-[13px] font-semibold",
  "mt-2 mb-1 text-[13px] font-semibold",
  "mt-2 mb-1 text-[13px] font-medium",
];
const HEADING_TAG = ["h3", "h4", "h5", "h6", "h6", "h6"] as const;

const ALIGN: Record<NonNullable<AlignType>, "left" | "right" | "center"> = { left: "left", right: "right", center: "center" };

function Link({ href, title, children }: { href: string | null | undefined; title?: string | null; children: ReactNode }) {
  const safe = safeHref(href);
  if (!safe) return <span>{children}</span>;
  return (
    <a href={safe} title={title ?? undefined} {...LINK_TARGET} className="text-accent underline underline-offset-2">
      {children}
    </a>
  );
}

function LinkReference({ identifier, children }: { identifier: string; children: ReactNode }) {
  const target = useContext(ResolvedContext).links.get(identifier);
  return <Link href={target?.url} title={target?.title}>{children}</Link>;
}

/** Moves to an element of this answer without changing the page's address. */
function jump(event: MouseEvent<HTMLAnchorElement>) {
  const id = event.currentTarget.getAttribute("href")?.slice(1);
  const target = id ? document.getElementById(id) : null;
  if (!target) return;
  event.preventDefault();
  target.scrollIntoView({ block: "nearest" });
  target.focus({ preventScroll: true });
}

function FootnoteCall({ identifier }: { identifier: string }) {
  const { footnoteNumbers, idPrefix } = useContext(ResolvedContext);
  const number = footnoteNumbers.get(identifier);
  if (number === undefined) return <>{`[^${identifier}]`}</>;
  return (
    <sup>
      <a href={`#${idPrefix}fn-${number}`} id={`${idPrefix}fnref-${number}`} onClick={jump} aria-label={`Footnote ${number}`} className="text-accent underline underline-offset-2">
        {number}
      </a>
    </sup>
  );
}

function inline(nodes: readonly PhrasingContent[]): ReactNode[] {
  return nodes.map((node, i) => phrase(node, i));
}

function phrase(node: PhrasingContent, key: number): ReactNode {
  switch (node.type) {
    case "text":
      return node.value;
    case "strong":
      return <strong key={key}>{inline(node.children)}</strong>;
    case "emphasis":
      return <em key={key}>{inline(node.children)}</em>;
    case "delete":
      return <del key={key}>{inline(node.children)}</del>;
    case "inlineCode":
      return (
        <code key={key} className="rounded bg-sunken px-1 py-0.5 text-[12.5px]">
          {node.value}
        </code>
      );
    case "break":
      return <br key={key} />;
    case "link":
      return (
        <Link key={key} href={node.url} title={node.title}>
          {inline(node.children)}
        </Link>
      );
    case "linkReference":
      return (
        <LinkReference key={key} identifier={node.identifier}>
          {inline(node.children)}
        </LinkReference>
      );
    case "image":
    case "imageReference":
      return node.alt ? (
        <span key={key} className="text-fg-muted">
          {node.alt}
        </span>
      ) : null;
    case "footnoteReference":
      return <FootnoteCall key={key} identifier={node.identifier} />;
    default:
      // Raw HTML is not drawn.
      return null;
  }
}

const listLoose = (list: List) => list.spread === true || list.children.some((item) => item.spread === true);

function Item({ item, loose }: { item: ListItem; loose: boolean }) {
  const box = item.checked == null ? null : <input type="checkbox" checked={item.checked} disabled className="mr-1.5 align-middle" aria-label={item.checked ? "Done" : "Not done"} />;
  // A tight list's paragraphs are drawn as bare text.
  const content = item.children.map((child, i) =>
    !loose && child.type === "paragraph" ? (
      <span key={i}>
        {i === 0 && box}
        {inline(child.children)}
      </span>
    ) : (
      block(child, i, i === 0 ? box : null)
    ),
  );
  return <li className={item.checked == null ? undefined : "list-none"}>{item.children.length === 0 ? box : content}</li>;
}

const MemoItem = memo(Item);

/** A table row; `align` is the columns' alignments joined by commas, so an equal one compares equal. */
const Row = memo(function Row({ row, head, align }: { row: TableRow; head: boolean; align: string }) {
  const Cell = head ? "th" : "td";
  const columns = align.split(",") as Array<NonNullable<AlignType> | "">;
  return (
    <tr>
      {row.children.map((cell, i) => (
        <Cell key={i} style={columns[i] ? { textAlign: ALIGN[columns[i] as NonNullable<AlignType>] } : undefined} className={head ? "border-b border-line px-2 py-1 text-left font-semibold" : "border-b border-line px-2 py-1"}>
          {inline(cell.children)}
        </Cell>
      ))}
    </tr>
  );
});

function block(node: RootContent | Nodes, key: number, lead: ReactNode = null): ReactNode {
  switch (node.type) {
    case "paragraph":
      return (
        <p key={key} className="my-2 first:mt-0 last:mb-0">
          {lead}
          {inline(node.children)}
        </p>
      );
    case "heading": {
      const Tag = HEADING_TAG[node.depth - 1]!;
      return (
        <Tag key={key} className={HEADING_CLASS[node.depth - 1]}>
          {inline(node.children)}
        </Tag>
      );
    }
    case "list": {
      const loose = listLoose(node);
      const items = node.children.map((item, i) => <MemoItem key={i} item={item} loose={loose} />);
      return node.ordered ? (
        <ol key={key} start={node.start != null && node.start !== 1 ? node.start : undefined} className="my-2 list-decimal pl-5">
          {items}
        </ol>
      ) : (
        <ul key={key} className="my-2 list-disc pl-5">
          {items}
        </ul>
      );
    }
    case "blockquote":
      return (
        <blockquote key={key} className="my-2 border-l-2 border-line pl-3">
          {node.children.map((child, i) => block(child, i))}
        </blockquote>
      );
    case "code":
      return (
        <pre key={key} className="my-2 overflow-x-auto rounded-lg bg-sunken p-2 text-[12.5px]">
          <code>{node.value}</code>
        </pre>
      );
    case "thematicBreak":
      return <hr key={key} className="my-3 border-line" />;
    case "table": {
      const [head, ...body] = node.children;
      const align = (node.align ?? []).map((a) => a ?? "").join(",");
      return (
        <div key={key} className="my-2 overflow-x-auto">
          <table className="w-full border-collapse text-[13px]">
            {head && (
              <thead>
                <Row row={head} head align={align} />
              </thead>
            )}
            {body.length > 0 && (
              <tbody>
                {body.map((row, i) => (
                  <Row key={i} row={row} head={false} align={align} />
                ))}
              </tbody>
            )}
          </table>
        </div>
      );
    }
    // Definitions are drawn where they are used; raw HTML is not drawn.
    default:
      return null;
  }
}

/** One top-level block: drawn again only when its node changes. */
const Block = memo(function Block({ node }: { node: RootContent }) {
  return <>{block(node, 0)}</>;
});

function FootnoteNote({ note }: { note: Footnote }) {
  const { idPrefix } = useContext(ResolvedContext);
  const children = (note.node as FootnoteDefinition).children;
  const back = (
    <a key="back" href={`#${idPrefix}fnref-${note.number}`} onClick={jump} aria-label={`Back to reference ${note.number}`} className="ml-1 text-accent">
      ↩
    </a>
  );
  // The way back ends the note's last paragraph.
  const last = children[children.length - 1];
  return (
    <li id={`${idPrefix}fn-${note.number}`} tabIndex={-1}>
      {children.map((child, i) =>
        i === children.length - 1 && child.type === "paragraph" ? (
          <p key={i} className="my-1">
            {inline(child.children)}
            {back}
          </p>
        ) : (
          block(child, i)
        ),
      )}
      {last?.type !== "paragraph" && back}
    </li>
  );
}

// A finished answer is drawn again when the fetched thread replaces the live
// one: the reading of the same text is reused.
const recent = new Map<string, AnswerDocument>();
const RECENT = 8;

function remember(doc: AnswerDocument): AnswerDocument {
  recent.delete(doc.text);
  recent.set(doc.text, doc);
  if (recent.size > RECENT) recent.delete(recent.keys().next().value!);
  return doc;
}

export function AnswerMarkdown({ text }: { text: string }) {
  const last = useRef<AnswerDocument | null>(null);
  const doc = useMemo(() => (last.current = remember(recent.get(text) ?? readAnswer(text, last.current))), [text]);
  const idPrefix = `${useId().replace(/:/g, "")}-`;
  // The same object while links and footnote numbers stay the same, so settled blocks are skipped.
  const { linksKey, footnotesKey } = doc;
  const resolved = useMemo<Resolved>(() => ({ links: doc.links, footnoteNumbers: doc.footnoteNumbers, idPrefix }), [linksKey, footnotesKey, idPrefix]); // eslint-disable-line react-hooks/exhaustive-deps
  return (
    <ResolvedContext.Provider value={resolved}>
      <div data-answer-text="" className="text-[14px] leading-[21px] break-words [&>*+*]:mt-2">
        {doc.blocks.map((node, i) => (
          <Block key={i} node={node} />
        ))}
        {doc.footnotes.length > 0 && (
          <section aria-label="Footnotes" data-footnotes="" className="border-t border-line pt-2 text-[13px]">
            <ol className="list-decimal pl-5">
              {doc.footnotes.map((note) => (
                <FootnoteNote key={note.id} note={note} />
              ))}
            </ol>
          </section>
        )}
      </div>
    </ResolvedContext.Provider>
  );
}
