import { describe, expect, it, vi } from "vitest";
import { startSignedOutAtSignIn } from "./signedOutStart";

describe("startSignedOutAtSignIn", () => {
  it.each([
    ["the home without a token", false, "/", "/login"],
    ["the home with a token", true, "/", null],
    ["another page without a token", false, "/signup", null],
    ["the consent page without a token (its own loader keeps the query)", false, "/oauth/consent", null],
    ["an unknown path", false, "/no/such/page", null],
  ])("%s", (_name, hasToken, pathname, movedTo) => {
    const history = { state: { idx: 0 }, replaceState: vi.fn() };
    expect(startSignedOutAtSignIn(hasToken, { pathname }, history)).toBe(movedTo !== null);
    if (movedTo) expect(history.replaceState).toHaveBeenCalledWith({ idx: 0 }, "", movedTo);
    else expect(history.replaceState).not.toHaveBeenCalled();
  });
});
