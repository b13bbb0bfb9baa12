import { tableSchema, type TableSchema } from "@nozbe/watermelondb";

export type ColumnKind = "string" | "number" | "boolean";
type Flag = "optional" | "indexed";

/** One declared column, typed precisely enough to derive the model's property types. */
export interface Column<N extends string = string, K extends ColumnKind = ColumnKind, O extends boolean = boolean> {
  readonly name: N;
  readonly type: K;
  readonly isOptional: O;
  readonly isIndexed: boolean;
}

export function col<N extends string, K extends ColumnKind, F extends Flag[]>(
  name: N,
  type: K,
  ...flags: F
): Column<N, K, "optional" extends F[number] ? true : false> {
  return {
    name,
    type,
    isOptional: flags.includes("optional") as "optional" extends F[number] ? true : false,
    isIndexed: flags.includes("indexed"),
  };
}

export interface TableDefinition<T extends string = string, C extends readonly Column[] = readonly Column[]> {
  readonly name: T;
  readonly columns: C;
}

export function table<T extends string, const C extends readonly Column[]>(name: T, columns: C): TableDefinition<T, C> {
  return { name, columns };
}

export function toTableSchema(definition: TableDefinition): TableSchema {
  return tableSchema({
    name: definition.name,
    columns: definition.columns.map((c) => ({
      name: c.name,
      type: c.type,
      ...(c.isOptional ? { isOptional: true } : {}),
      ...(c.isIndexed ? { isIndexed: true } : {}),
    })),
  });
}

/** "phone_e164" -> "phoneE164": the rule every model property follows. */
export type CamelCase<S extends string> = S extends `${infer H}_${infer T}` ? `${H}${Capitalize<CamelCase<T>>}` : S;

export function camelCase(name: string): string {
  return name.replace(/_([a-z0-9])/g, (_, c: string) => c.toUpperCase());
}

type KindValue<K extends ColumnKind> = K extends "string" ? string : K extends "number" ? number : boolean;

type ColumnValue<C extends Column> = C["name"] extends "created_at" | "updated_at"
  ? Date
  : KindValue<C["type"]> | (C["isOptional"] extends true ? null : never);

/** The plain property of every column of a table, as a model exposes it. */
export type ColumnProps<C extends readonly Column[]> = {
  -readonly [K in C[number] as CamelCase<K["name"]>]: ColumnValue<K>;
};
