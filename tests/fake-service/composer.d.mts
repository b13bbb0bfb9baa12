import type { HandlerInput, HandlerResult } from "./contacts.mjs";
export interface ComposerArea {
  handlers: Record<string, (input: HandlerInput) => HandlerResult>;
  control: Record<string, (body: any) => [number, any]>;
  seeds: () => any[];
  reset: () => void;
}
export function createComposerArea(deps: { fixtures: any; push: (message: any) => void; at: (offsetMs: number) => string; now?: () => Date }): ComposerArea;
