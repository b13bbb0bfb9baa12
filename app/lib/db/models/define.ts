import { Model } from "@nozbe/watermelondb";
import { camelCase, type Column } from "../schema/columns";
import { decodeJson, type JsonRule } from "./jsonRules";

type ModelClass = { prototype: Model };

// Set on each instance by the library, so not visible on the prototype.
const RESERVED = new Set(["collection", "id"]);

const DATE_COLUMNS = new Set(["created_at", "updated_at"]);

/**
 * Gives a model one property per column, named in lower camel case. Times in
 * `created_at` / `updated_at` read as dates; columns with a JSON rule read as
 * the rule's value and take a value (stored as its JSON text) when written.
 * Written without decorators so the models need no extra build transform.
 */
export function defineColumns(
  model: ModelClass,
  columns: readonly Column[],
  jsonRules: Readonly<Record<string, JsonRule<unknown>>> = {},
): void {
  for (const column of columns) {
    const name = column.name;
    const property = camelCase(name);
    if (property in Model.prototype || RESERVED.has(property)) {
      throw new Error(`column ${name} would hide the model's own ${property}`);
    }
    const rule = jsonRules[name];
    let descriptor: PropertyDescriptor;
    if (rule) {
      descriptor = {
        get(this: Model) {
          return rule(decodeJson(this._getRaw(name)));
        },
        set(this: Model, value: unknown) {
          this._setRaw(name, value === undefined || value === null ? null : JSON.stringify(value));
        },
      };
    } else if (DATE_COLUMNS.has(name)) {
      descriptor = {
        get(this: Model) {
          const raw = this._getRaw(name);
          return typeof raw === "number" ? new Date(raw) : new Date(0);
        },
        set(this: Model, value: Date | number) {
          this._setRaw(name, value instanceof Date ? value.getTime() : value);
        },
      };
    } else {
      descriptor = {
        get(this: Model) {
          return this._getRaw(name);
        },
        set(this: Model, value: unknown) {
          this._setRaw(name, value as never);
        },
      };
    }
    Object.defineProperty(model.prototype, property, { ...descriptor, configurable: true, enumerable: false });
  }
  for (const jsonColumn of Object.keys(jsonRules)) {
    if (!columns.some((c) => c.name === jsonColumn)) throw new Error(`JSON rule for unknown column ${jsonColumn}`);
  }
}
