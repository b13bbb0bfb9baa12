// One value in one path segment of an address that carries the user's token.
// encodeURIComponent keeps "/", "?" and "#" inside the segment, but leaves
// "." and ".." as they are, and the URL parser folds those
// ("/threads/../entries" is "/entries"): such a value would send the request,
// token and all, to another path. It is refused instead.

export class PathSegmentError extends Error {
  constructor(
    readonly value: string,
    readonly placeholder?: string,
  ) {
    super(`The path value${placeholder ? ` for {${placeholder}}` : ""} cannot be "${value}": it would leave its place in the address`);
    this.name = "PathSegmentError";
  }
}

// The forms the URL parser reads as the current or the parent segment.
const DOT_SEGMENT = /^(?:\.|%2e){1,2}$/i;

export function isDotSegment(encoded: string): boolean {
  return DOT_SEGMENT.test(encoded);
}

/**
 * `value` encoded as one path segment; throws PathSegmentError for a value
 * whose encoding the URL parser would fold ("." and "..").
 */
export function encodePathSegment(
  value: string,
  { encode = encodeURIComponent, placeholder }: { encode?: (value: string) => string; placeholder?: string } = {},
): string {
  const encoded = encode(value);
  if (isDotSegment(encoded)) throw new PathSegmentError(value, placeholder);
  return encoded;
}
