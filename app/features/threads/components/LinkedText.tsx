import { Fragment, useMemo } from "react";
import { LINK_TARGET, linkParts } from "../model/links";

const EMOJI = /(\p{Extended_Pictographic}(?:\u200d\p{Extended_Pictographic}|\ufe0f|\p{Emoji_Modifier})*)/u;

function withEmojiSpacing(text: string, key: string) {
  return text.split(EMOJI).map((piece, index) =>
    index % 2 === 1 ? (
      <span key={`${key}-${index}`} className="mx-[1px] inline-block">
        {piece}
      </span>
    ) : (
      <Fragment key={`${key}-${index}`}>{piece}</Fragment>
    ),
  );
}

/** A message body with its secure links opened in a new tab and emoji given a little room. */
export function LinkedText({ body, linkClassName }: { body: string; linkClassName?: string }) {
  const parts = useMemo(() => linkParts(body), [body]);
  return (
    <span className="break-words whitespace-pre-wrap">
      {parts.map((part, index) =>
        part.href ? (
          <a key={index} href={part.href} {...LINK_TARGET} className={linkClassName ?? "underline underline-offset-2"}>
            {part.text}
          </a>
        ) : (
          <Fragment key={index}>{withEmojiSpacing(part.text, String(index))}</Fragment>
        ),
      )}
    </span>
  );
}
