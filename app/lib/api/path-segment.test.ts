import { describe, expect, it } from "vitest";
import { encodePathSegment, PathSegmentError } from "./path-segment";

describe("a path value in one segment", () => {
  it.each([
    ["an id", "th_1", "th_1"],
    ["dots inside a value", "a.b..c", "a.b..c"],
    ["three dots", "...", "..."],
    ["a dot with more", ".x", ".x"],
    ["a climbing value", "../entries", "..%2Fentries"],
    ["an encoded-looking value", "%2e%2e", "%252e%252e"],
    ["a space and a slash", "a b/c", "a%20b%2Fc"],
  ])("%s is encoded whole", (_, value, encoded) => {
    expect(encodePathSegment(value)).toBe(encoded);
    // Whatever it holds, the value stays in its place in the address.
    expect(new URL(`https://svc.test/v1/threads/${encoded}/entries`).pathname).toBe(`/v1/threads/${encoded}/entries`);
  });

  it.each([".", ".."])("%j is refused", (value) => {
    expect(() => encodePathSegment(value)).toThrow(PathSegmentError);
    expect(() => encodePathSegment(value, { placeholder: "thread_id" })).toThrow(
      `The path value for {thread_id} cannot be "${value}": it would leave its place in the address`,
    );
  });

  it.each(["%2e", "%2E%2e", ".%2E", "%2e."])("a custom encoder giving %j is refused too", (encoded) => {
    expect(() => encodePathSegment("x", { encode: () => encoded })).toThrow(PathSegmentError);
  });
});
