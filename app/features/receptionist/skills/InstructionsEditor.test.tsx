import { cleanup, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { InstructionsEditor } from "./InstructionsEditor";
import type { SkillAction } from "./actions";

afterEach(cleanup);

// jsdom lays nothing out; the editor asks ranges for their boxes when it scrolls the caret into view.
const emptyRect = () => ({ x: 0, y: 0, top: 0, left: 0, right: 0, bottom: 0, width: 0, height: 0, toJSON: () => ({}) }) as DOMRect;
Range.prototype.getClientRects ??= () => ({ length: 0, item: () => null, [Symbol.iterator]: [][Symbol.iterator] }) as unknown as DOMRectList;
Range.prototype.getBoundingClientRect ??= emptyRect;

const A = "1b0c5a52-6a1e-4c1e-9a55-0d3f5e6a7b01";
const actions: SkillAction[] = [{ id: A, tool: "send_sms", label: "Price list", body: "" }];

function editor(value: string, onChange = vi.fn()) {
  const props = { onChange, actions, onActionsChange: vi.fn(), catalogue: [], tools: [] };
  const view = render(<InstructionsEditor value={value} {...props} />);
  return { onChange, rerender: (next: string) => view.rerender(<InstructionsEditor value={next} {...props} />) };
}

describe("the instructions editor", () => {
  it("loads tokens of known actions as chips and drops those of missing ones", async () => {
    editor(`Send @[action:${A}] and @[action:3d2e7c74-8c3a-4e3a-9c77-2f5a7a8c9d03].\nThanks`);
    const box = screen.getByRole("textbox", { name: "Instructions" });
    await waitFor(() => expect(box.querySelectorAll("[data-action-chip]")).toHaveLength(1));
    expect(box.querySelector("[data-chip-name]")!.textContent).toBe("Send SMS");
    expect(box.textContent).toContain("Thanks");
    expect(box.querySelectorAll("br").length).toBeGreaterThanOrEqual(1);
  });

  it("a change of the text from outside reloads it without handing a change back", async () => {
    const { onChange, rerender } = editor("First text");
    const box = screen.getByRole("textbox", { name: "Instructions" });
    await waitFor(() => expect(box.textContent).toContain("First text"));
    rerender("Second text");
    await waitFor(() => expect(box.textContent).toContain("Second text"));
    expect(onChange).not.toHaveBeenCalled();
  });
});
