import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { ControlIcon, controlGlyphs, type ControlGlyph } from "./ControlIcon";

// The call controls' glyphs draw what their markup draws, in the kit's glyph box.
describe("control glyphs", () => {
  it.each(Object.keys(controlGlyphs) as ControlGlyph[])("%s matches its markup", (name) => {
    const { container } = render(<ControlIcon name={name} size={20} className="shrink-0" />);
    const svg = container.querySelector("svg")!;
    const expected = document.createElementNS("http://www.w3.org/2000/svg", "svg");
    expected.innerHTML = controlGlyphs[name];
    expect(svg.innerHTML).toBe(expected.innerHTML);
    expect([svg.getAttribute("width"), svg.getAttribute("aria-hidden"), svg.getAttribute("class")]).toEqual(["20", "true", "shrink-0"]);
  });
});
