// An answer's text as Markdown with tables. No raw HTML is rendered; only
// https addresses become links (new tab, no referrer); pictures show their
// alternative text instead of fetching anything.
import { memo, type ReactNode } from "react";
import Markdown, { type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
import { markdownBlocks } from "../../../lib/ask";
import { LINK_TARGET, safeHref } from "../../../lib/links";

const heading = (className: string) =>
  function Heading({ children }: { children?: ReactNode }) {
    return <p className={className}>{children}</p>;
  };

const components: Components = {
  // Headings two levels smaller than written.
  h1: heading("mt-3 mb-1 text-[15px] font-semibold"),
  h2: heading("mt-3 mb-1 text-[14px] font-semibold"),
  h3: heading("mt-2 mb-1 text-[14px] font-semibold"),
  h4: heading("mt-2 mb-1 text-[13px] font-semibold"),
  h5: heading("mt-2 mb-1 text-[13px] font-semibold"),
  h6: heading("mt-2 mb-1 text-[13px] font-medium"),
  a({ href, children }) {
    const safe = safeHref(href);
    if (!safe) return <span>{children}</span>;
    return (
      <a href={safe} {...LINK_TARGET} className="text-accent underline underline-offset-2">
        {children}
      </a>
    );
  },
  img({ alt }) {
    return alt ? <span className="text-fg-muted">{alt}</span> : null;
  },
  p: ({ children }) => <p className="my-2 first:mt-0 last:mb-0">{children}</p>,
  ul: ({ children }) => <ul className="my-2 list-disc pl-5">{children}</ul>,
  ol: ({ children }) => <ol className="my-2 list-decimal pl-5">{children}</ol>,
  table: ({ children }) => (
    <div className="my-2 overflow-x-auto">
      <table className="w-full border-collapse text-[13px]">{children}</table>
    </div>
  ),
  th: ({ children }) => <th className="border-b border-line px-2 py-1 text-left font-semibold">{children}</th>,
  td: ({ children }) => <td className="border-b border-line px-2 py-1">{children}</td>,
  code: ({ children }) => <code className="rounded bg-sunken px-1 py-0.5 text-[12.5px]">{children}</code>,
  pre: ({ children }) => <pre className="my-2 overflow-x-auto rounded-lg bg-sunken p-2 text-[12.5px]">{children}</pre>,
};

const plugins = [remarkGfm];

/** One block, parsed again only when its own text changes. */
const Block = memo(function Block({ text }: { text: string }) {
  return (
    <Markdown remarkPlugins={plugins} components={components} skipHtml>
      {text}
    </Markdown>
  );
});

export function AnswerMarkdown({ text }: { text: string }) {
  return (
    <div data-answer-text="" className="text-[14px] leading-[21px] break-words [&>*+*]:mt-2">
      {markdownBlocks(text).map((block, i) => (
        <Block key={i} text={block} />
      ))}
    </div>
  );
}
