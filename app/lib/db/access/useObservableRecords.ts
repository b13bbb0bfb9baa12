import { useEffect, useRef, useState } from "react";
import type { Observable } from "rxjs";
import { useDatabaseGeneration } from "./generation";

export interface ObservedRecords<T> {
  records: T[];
  loaded: boolean;
}

const NO_RECORDS: never[] = [];

interface State<T> {
  value: T;
  key: string;
  generation: number;
}

/**
 * Subscribes to a live value for a key; re-subscribes when the key or the
 * database generation changes (never when only `build` changes). Until the
 * first emission for the new key the previous value stays visible.
 */
function useObservableValue<T>(
  key: string | null | undefined,
  build: (key: string) => Observable<T>,
  initial: T,
): { value: T; loaded: boolean } {
  const generation = useDatabaseGeneration();
  const buildRef = useRef(build);
  buildRef.current = build;
  const [state, setState] = useState<State<T> | null>(null);

  useEffect(() => {
    if (!key) return;
    const subscription = buildRef.current(key).subscribe((value) => setState({ value, key, generation }));
    return () => subscription.unsubscribe();
  }, [key, generation]);

  if (!key) return { value: initial, loaded: true };
  return {
    value: state ? state.value : initial,
    loaded: state !== null && state.key === key && state.generation === generation,
  };
}

export function useObservableRecords<T>(
  key: string | null | undefined,
  build: (key: string) => Observable<T[]>,
): ObservedRecords<T> {
  const { value, loaded } = useObservableValue<T[]>(key, build, NO_RECORDS);
  return { records: key ? value : NO_RECORDS, loaded };
}

export function useObservableCount(
  key: string | null | undefined,
  build: (key: string) => Observable<number>,
): { count: number; loaded: boolean } {
  const { value, loaded } = useObservableValue<number>(key, build, 0);
  return { count: key ? value : 0, loaded };
}
