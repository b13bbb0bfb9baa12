// What a send carries: the field values in gap order, the header text or
// file and the link suffix, and the request body the service takes.
import type { Field } from "./fields";

export interface TemplateFill {
  variables: string[];
  headerText: string | null;
  headerFileId: string | null;
  buttonUrlSuffix: string | null;
}

export function fillOf(fields: readonly Field[], headerFileId: string | null): TemplateFill {
  return {
    variables: fields.filter((f) => f.role === "body").map((f) => f.value),
    headerText: fields.find((f) => f.role === "header")?.value ?? null,
    headerFileId,
    buttonUrlSuffix: fields.find((f) => f.role === "link")?.value ?? null,
  };
}

/** The customer's number as WhatsApp addresses it: with "+" in front. */
export const plusNumber = (number: string) => {
  const trimmed = number.trim();
  return trimmed.startsWith("+") ? trimmed : `+${trimmed}`;
};

export function sendTemplateBody(to: string, fill: TemplateFill) {
  return {
    to: plusNumber(to),
    variables: fill.variables,
    header_text: fill.headerText,
    header_file_id: fill.headerFileId,
    button_url_suffix: fill.buttonUrlSuffix,
  };
}
