// The standalone return page for top-ups paid from the mobile app: its own
// script, run in a document of its own.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { JSDOM, VirtualConsole } from "jsdom";
import { describe, expect, it } from "vitest";

const HTML = readFileSync(join(process.cwd(), "public", "app-return.html"), "utf8");

function open(search: string) {
  // Opening the app's own scheme is not something jsdom does; it says so on its console.
  const virtualConsole = new VirtualConsole();
  const dom = new JSDOM(HTML, { url: `https://app.example.test/app-return.html${search}`, runScripts: "dangerously", virtualConsole });
  const doc = dom.window.document;
  const text = (id: string) => doc.getElementById(id)!.textContent;
  return {
    heading: text("heading"),
    text: text("text"),
    mark: text("mark"),
    state: doc.getElementById("mark")!.getAttribute("data-state"),
    href: doc.getElementById("back")!.getAttribute("href"),
    check: (s: string) => (dom.window as unknown as { returnTarget(s: string): { made: boolean; target: string } }).returnTarget(s),
  };
}

describe("the return page's check", () => {
  it.each([
    ["?balance_added=25.00&checkout=cs_test_1", true, "quillmere://billing?balance_added=25.00&checkout=cs_test_1"],
    ["?checkout=cs-A_9&balance_added=0.50", true, "quillmere://billing?balance_added=0.50&checkout=cs-A_9"],
    ["?balance_added=25&checkout=cs_1", false, "quillmere://billing"],
    ["?balance_added=25.5&checkout=cs_1", false, "quillmere://billing"],
    ["?balance_added=-5.00&checkout=cs_1", false, "quillmere://billing"],
    ["?balance_added=25.00", false, "quillmere://billing"],
    ["?checkout=cs_1", false, "quillmere://billing"],
    ["?balance_added=25.00&checkout=", false, "quillmere://billing"],
    ["?balance_added=25.00&checkout=cs%201", false, "quillmere://billing"],
    ["?balance_added=25.00&checkout=cs%26x%3D1", false, "quillmere://billing"],
    ["", false, "quillmere://billing"],
  ])("%s", (search, made, target) => {
    expect(open("").check(search)).toEqual(expect.objectContaining({ made, target }));
  });

  it("a made payment: its amount, the green mark and the target with the query", () => {
    const page = open("?balance_added=25.00&checkout=cs_test_1");
    expect(page).toMatchObject({ heading: "Payment received", text: "$25.00 is being added to your balance.", mark: "✓", state: "made", href: "quillmere://billing?balance_added=25.00&checkout=cs_test_1" });
  });

  it("anything else reads as cancelled and hands over the bare address", () => {
    const page = open("?balance_added=25&checkout=cs_1");
    expect(page).toMatchObject({ heading: "Checkout cancelled", text: "Nothing was charged.", mark: "←", state: "cancelled", href: "quillmere://billing" });
  });

  it("texts are set as text, never as markup", () => {
    expect(HTML).not.toMatch(/innerHTML|outerHTML|insertAdjacentHTML|document\.write/);
  });

  it("without its script the page claims neither outcome", () => {
    const dom = new JSDOM(HTML);
    const doc = dom.window.document;
    expect(doc.title).toBe("Back to Quillmere");
    expect(doc.getElementById("heading")!.textContent).toBe("Back to Quillmere");
    expect(doc.querySelector("main")!.textContent).not.toMatch(/Payment received|Checkout cancelled/);
    expect(doc.getElementById("back")!.getAttribute("href")).toBe("quillmere://billing");
  });
});
