// Shape checks for the JSON inputs: a wrong type or an unknown key (a typo)
// stops the build with the path of the offending value.

export function fail(where, message) {
  throw new Error(`${where}: ${message}`);
}

export function object(value, where, allowedKeys) {
  if (value === null || typeof value !== "object" || Array.isArray(value)) fail(where, "must be an object");
  for (const key of Object.keys(value)) {
    if (!allowedKeys.includes(key)) fail(where, `unknown key "${key}"`);
  }
  return value;
}

export function text(value, where, { optional = false } = {}) {
  if (value === undefined && optional) return undefined;
  if (typeof value !== "string" || value.length === 0) fail(where, "must be a non-empty text");
  return value;
}

export function boolean(value, where) {
  if (typeof value !== "boolean") fail(where, "must be true or false");
  return value;
}

export function positiveNumber(value, where) {
  if (typeof value !== "number" || !Number.isFinite(value) || value <= 0) fail(where, "must be a positive number");
  return value;
}

export function texts(value, where) {
  if (!Array.isArray(value)) fail(where, "must be a list");
  value.forEach((item, i) => text(item, `${where}[${i}]`));
  const seen = new Set();
  for (const item of value) {
    if (seen.has(item)) fail(where, `"${item}" is listed twice`);
    seen.add(item);
  }
  return value;
}
