// The database library bundles LokiJS without types; only the in-memory
// adapter is used directly (for tests and for browsers without IndexedDB).
declare module "lokijs" {
  export class LokiMemoryAdapter {}
}
