type Answer = [number, unknown] | Promise<[number, unknown]>;
export interface Area {
  handlers?: Record<string, (ctx: any) => Answer>;
  control?: Record<string, (body: any) => Answer>;
  seeds?: () => any[];
  reset?: () => void;
  files?: Record<string, (req: any, res: any) => void>;
  frame?: (frame: any, context: { session: any; send: (message: unknown) => void }) => boolean;
  routes?: Array<{ name: string; method: string; path: string; token?: boolean; errors?: Record<string, string> }>;
  observe?: Record<string, (ctx: any, status: number, body: any) => void>;
  prefixes?: Record<string, (req: any, res: any, url: URL) => Promise<void>>;
}
export interface AreaDeps {
  fixtures: any;
  push: (message: unknown, audience?: { userId: string }) => void;
  now: () => Date;
  startedAt: number;
  at: (offsetMs: number) => string;
  url: () => string;
  conversations: ConversationList;
}
export interface ConversationList {
  seed(record: any): any;
  add(record: any): any;
  find(id: string): any;
  findPhone(numberId: string, e164: string): any;
  findDirect(key: string): any;
  all(): any[];
  clear(): void;
}
export const AREAS: Array<(deps: AreaDeps) => Area>;
export function startAreas(
  deps: Partial<AreaDeps>,
  areas?: Array<(deps: any) => Area>,
): {
  conversations: ConversationList;
  handlers: Record<string, any>;
  observers: Record<string, any[]>;
  prefixed(pathname: string): any;
  firstSyncFor(userId: string): any[] | null;
  control: Record<string, any>;
  files: Record<string, any>;
  routes: any[];
  frame: (frame: any, context: any) => boolean;
  seeds: () => any[];
  reset: () => void;
};
export function serviceClock(startedAt?: number): { startedAt: number; at: (offsetMs: number) => string };
