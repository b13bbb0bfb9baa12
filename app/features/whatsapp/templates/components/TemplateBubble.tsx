// A template as the customer will see it: header, body with the values
// marked (examples in amber, other values in the action colour, empty gaps
// left as "{{key}}"), footer, stamp and buttons.
import type { ReactNode } from "react";
import { Icon } from "../../../../ui/icons/Icon";
import { capitalised, mediaKind, type Template } from "../model/template";
import type { Field } from "../model/fields";

export interface BubbleHeaderFile {
  name: string;
  /** An object URL for a picture. */
  pictureUrl: string | null;
}

const PLACEHOLDER = /\{\{\s*([^}]+?)\s*\}\}/g;

function Value({ field, gapKey }: { field: Field | undefined; gapKey: string }) {
  if (!field || field.value === "") return <span data-gap="empty">{`{{${gapKey}}}`}</span>;
  const example = field.source.kind === "example" || field.source.kind === "outside";
  return (
    <mark data-gap={example ? "example" : "filled"} className={example ? "rounded-[3px] bg-amber-100 px-0.5 text-amber-800" : "rounded-[3px] bg-transparent px-0.5 font-medium text-accent"}>
      {field.value}
    </mark>
  );
}

function marked(text: string, fieldFor: (key: string) => Field | undefined): ReactNode[] {
  const out: ReactNode[] = [];
  let last = 0;
  for (const match of text.matchAll(PLACEHOLDER)) {
    if (match.index! > last) out.push(text.slice(last, match.index));
    out.push(<Value key={`${match.index}`} field={fieldFor(match[1]!)} gapKey={match[1]!} />);
    last = match.index! + match[0].length;
  }
  if (last < text.length) out.push(text.slice(last));
  return out;
}

export function TemplateBubble({ template, fields, headerFile, stamp }: { template: Template; fields: readonly Field[]; headerFile: BubbleHeaderFile | null; stamp: string }) {
  const body = (key: string) => fields.find((f) => f.role === "body" && f.key === key);
  const header = fields.find((f) => f.role === "header");
  const link = fields.find((f) => f.role === "link");
  const media = mediaKind(template);
  return (
    <div data-template-bubble="" className="w-[300px] max-w-full rounded-lg rounded-tr-none bg-[#d9fdd3] px-2 pt-1.5 pb-1 text-[14px] leading-[19px] text-[#111b21] shadow-sm">
      {media ? (
        <div data-header-media="" className="mb-1.5 overflow-hidden rounded-md bg-black/10">
          {headerFile?.pictureUrl ? (
            <img src={headerFile.pictureUrl} alt="" className="block max-h-[160px] w-full object-cover" />
          ) : (
            <div className="flex h-[88px] items-center justify-center px-2 text-center text-[13px] text-black/55">{headerFile?.name ?? `${capitalised(media)} header`}</div>
          )}
        </div>
      ) : template.header?.text ? (
        <div data-header-text="" className="mb-1 font-semibold">
          {marked(template.header.text, (key) => (template.header?.gap?.key === key ? header : undefined))}
        </div>
      ) : null}
      <div className="whitespace-pre-wrap">{marked(template.body, body)}</div>
      {template.footer ? <div className="mt-1 text-[13px] text-black/50">{template.footer}</div> : null}
      <div className="mt-0.5 text-right text-[11px] text-black/45">{stamp}</div>
      {template.buttons.length > 0 ? (
        <div className="-mx-2 mt-1 flex flex-col border-t border-black/10">
          {template.buttons.map((button, index) => (
            <span key={index} className="flex items-center justify-center gap-1.5 border-black/10 py-1.5 text-[14px] font-medium text-[#027eb5] [&:not(:first-child)]:border-t">
              <Icon name={button.urlPrefix || button.kind === "url" ? "link" : "arrowDownLeft"} size={14} />
              {button.text}
              {button.urlPrefix ? <span className="font-normal text-black/45">{` · …/${link?.value ?? ""}`}</span> : null}
            </span>
          ))}
        </div>
      ) : null}
    </div>
  );
}
