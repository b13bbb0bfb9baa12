// Where batchers keep items that could not be sent: local storage, or a map
// for the page's life when local storage is unusable.

export interface BufferStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

export function memoryStorage(): BufferStorage {
  const items = new Map<string, string>();
  return {
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => void items.set(key, value),
    removeItem: (key) => void items.delete(key),
  };
}

export function defaultBufferStorage(): BufferStorage {
  try {
    const storage = globalThis.localStorage;
    const probe = "@otlp_probe";
    storage.setItem(probe, "1");
    storage.removeItem(probe);
    return storage;
  } catch {
    return memoryStorage();
  }
}
