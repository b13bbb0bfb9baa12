// The few parts of jsdom the return page's test opens documents with (the package ships no types).
declare module "jsdom" {
  export class VirtualConsole {}
  export class JSDOM {
    constructor(html: string, options?: { url?: string; runScripts?: "dangerously" | "outside-only"; virtualConsole?: VirtualConsole });
    readonly window: Window & typeof globalThis;
  }
}
