export type HandlerResult = [number, { success: boolean; data?: any; message?: string; errors?: Array<{ code?: string; title?: string; detail?: string }> }];
export interface HandlerInput {
  url?: URL;
  body?: any;
  params?: Record<string, string>;
  route?: { errors: Record<string, string> };
}
export type ContactHandlers = Record<string, (input: HandlerInput) => HandlerResult>;
export function createContactHandlers(deps: { fixtures: any; push: (message: any) => void; now?: () => Date }): ContactHandlers;
