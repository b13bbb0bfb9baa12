import { describe, expect, it, vi } from "vitest";
import { takeFragmentEmail } from "./fragmentEmail";

describe("the address a link carries after #email=", () => {
  it.each([
    ["#email=ada%40example.com", "ada@example.com", true],
    ["#ref=x&email=ada@example.com", "ada@example.com", true],
    ["#email=", "", true],
    ["#other=1", "", false],
    ["", "", false],
  ])("%j gives %j and is dropped: %s", (hash, email, dropped) => {
    const history = { state: { key: "k" }, replaceState: vi.fn() };
    expect(takeFragmentEmail({ hash, pathname: "/signup", search: "?a=1" }, history)).toBe(email);
    if (dropped) expect(history.replaceState).toHaveBeenCalledWith({ key: "k" }, "", "/signup?a=1");
    else expect(history.replaceState).not.toHaveBeenCalled();
  });
});
