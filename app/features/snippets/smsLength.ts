// How long a text is as SMS. Texts that fit the GSM 7-bit alphabet go as
// septets (a character of the extension table takes two); any other
// character sends the whole text as UCS-2, counted in UTF-16 units.

const GSM_BASIC =
  "@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?" +
  "¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà";
const GSM_EXTENSION = "\f^{}\\[~]|€";

const basic = new Set(GSM_BASIC);
const extension = new Set(GSM_EXTENSION);

export interface SmsLength {
  /** The text's length as people read the counter: its string length. */
  characters: number;
  segments: number;
  unicode: boolean;
}

export function smsLength(text: string): SmsLength {
  let septets = 0;
  let unicode = false;
  for (const ch of text) {
    if (basic.has(ch)) septets += 1;
    else if (extension.has(ch)) septets += 2;
    else {
      unicode = true;
      break;
    }
  }
  const units = unicode ? text.length : septets;
  const single = unicode ? 70 : 160;
  const part = unicode ? 67 : 153;
  const segments = units === 0 ? 0 : units <= single ? 1 : Math.ceil(units / part);
  return { characters: text.length, segments, unicode };
}

/** "{n} characters" and, for a text, " · {k} SMS" with " (unicode)" when it goes as unicode. */
export function smsCounterText(body: string): string {
  const trimmed = body.trim();
  const { characters, segments, unicode } = smsLength(trimmed);
  if (characters === 0) return "0 characters";
  return `${characters} characters · ${segments} SMS${unicode ? " (unicode)" : ""}`;
}
