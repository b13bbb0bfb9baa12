import type { HandlerInput, HandlerResult } from "./contacts.mjs";
export interface WhatsappTemplatesArea {
  handlers: Record<string, (input: HandlerInput) => HandlerResult>;
  control: Record<string, (body: any) => [number, any]>;
  seeds: () => any[];
  reset: () => void;
}
export function createWhatsappTemplatesArea(deps: { fixtures: any; push: (message: any) => void; at: (offsetMs: number) => string; now?: () => Date }): WhatsappTemplatesArea;
