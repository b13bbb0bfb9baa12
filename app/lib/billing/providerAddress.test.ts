import { beforeEach, describe, expect, it, vi } from "vitest";
import { currentToast } from "../toasts/toastStore";
import { FINISH_IN_BROWSER, finishProviderStep, followProviderAddress, providerAddress } from "./providerAddress";

describe("which provider addresses the window may go to", () => {
  it.each([
    ["https://checkout.example.com/c/pay/cs_1#frag", "https://checkout.example.com/c/pay/cs_1#frag"],
    ["HTTPS://Checkout.Example.com/x", "https://checkout.example.com/x"],
    ["http://127.0.0.1:4010/__billing/pay?session=cs_1", "http://127.0.0.1:4010/__billing/pay?session=cs_1"],
    ["http://localhost:4010/pay", "http://localhost:4010/pay"],
    ["http://[::1]:4010/pay", "http://[::1]:4010/pay"],
    ["http://127.8.0.1/pay", "http://127.8.0.1/pay"],
    ["http://checkout.example.com/pay", null],
    ["http://localhost.example.com/pay", null],
    ["http://10.0.0.5/pay", null],
    ["javascript:alert(document.cookie)", null],
    [" JavaScript:alert(1)", null],
    ["data:text/html,<script>alert(1)</script>", null],
    ["ftp://files.example.com/x", null],
    ["/checkout/cs_1", null],
    ["checkout.example.com/pay", null],
    ["", null],
    ["   ", null],
    [undefined, null],
    [null, null],
    [42, null],
  ])("%j → %j", (value, followed) => expect(providerAddress(value)).toBe(followed));
});

describe("following an address", () => {
  const deps = (inShell: boolean) => ({ inShell, assign: vi.fn() });

  it("a browser tab goes there after the step's mark", () => {
    const order: string[] = [];
    const d = { inShell: false, assign: vi.fn(() => order.push("assign")) };
    expect(followProviderAddress("https://pay.example.com/x", () => order.push("mark"), d)).toBe("away");
    expect(order).toEqual(["mark", "assign"]);
    expect(d.assign).toHaveBeenCalledWith("https://pay.example.com/x");
  });

  it("the shell's view stays; the system browser opens the page", () => {
    const d = deps(true);
    expect(followProviderAddress("https://pay.example.com/x", undefined, d)).toBe("browser");
    expect(d.assign).toHaveBeenCalledTimes(1);
  });

  it("a refused address neither marks nor navigates", () => {
    const d = deps(false);
    const mark = vi.fn();
    expect(followProviderAddress("javascript:alert(1)", mark, d)).toBe("refused");
    expect(mark).not.toHaveBeenCalled();
    expect(d.assign).not.toHaveBeenCalled();
  });
});

describe("the end of a payment step", () => {
  beforeEach(() => {
    // A fresh toast each case: the store keeps the last one shown.
    finishProviderStep("https://pay.example.com/x", "x", undefined, { inShell: true, assign: () => {} });
  });

  it.each([
    ["a refused address", "http://pay.example.com/x", false, { tone: "error", message: "Could not start checkout. Please try again." }],
    ["no address", undefined, false, { tone: "error", message: "Could not start checkout. Please try again." }],
    ["the shell", "https://pay.example.com/x", true, { tone: "success", message: FINISH_IN_BROWSER }],
  ])("%s", (_name, url, inShell, toast) => {
    finishProviderStep(url, "Could not start checkout. Please try again.", undefined, { inShell, assign: () => {} });
    expect(currentToast()).toMatchObject(toast);
  });

  it("a browser tab shows nothing: it is leaving", () => {
    const before = currentToast();
    expect(finishProviderStep("https://pay.example.com/x", "failed", undefined, { inShell: false, assign: () => {} })).toBe("away");
    expect(currentToast()).toBe(before);
  });
});
