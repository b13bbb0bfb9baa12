import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { leaveUnsaved, UnsavedAreaContext, type UnsavedArea } from "../../../lib/unsaved";
import { SourceEditor } from "../knowledge/SourceEditor";
import { SkillEditor } from "../skills/SkillEditor";
import { ToolEditor } from "../tools/ToolEditor";

afterEach(cleanup);

// jsdom lays nothing out; the text editors ask ranges for their boxes.
const emptyRect = () => ({ x: 0, y: 0, top: 0, left: 0, right: 0, bottom: 0, width: 0, height: 0, toJSON: () => ({}) }) as DOMRect;
Range.prototype.getClientRects ??= () => ({ length: 0, item: () => null, [Symbol.iterator]: [][Symbol.iterator] }) as unknown as DOMRectList;
Range.prototype.getBoundingClientRect ??= emptyRect;

const writes = () => ({ create: vi.fn(), update: vi.fn(), remove: vi.fn(), saving: false });
const typeInto = (name: string, text: string) => fireEvent.change(screen.getByRole("textbox", { name }), { target: { value: text } });

const EDITORS: Array<[string, (onClose: () => void) => ReactNode, () => void]> = [
  ["a skill", (onClose) => <SkillEditor skill={null} catalogue={[]} tools={[]} writes={writes()} onClose={onClose} />, () => typeInto("Name", "Pricing")],
  ["a custom tool", (onClose) => <ToolEditor tool={null} writes={writes()} onClose={onClose} />, () => typeInto("Where we send it", "https://example.com/hook")],
  [
    "a knowledge source",
    (onClose) => <SourceEditor source={null} writes={writes()} onClose={onClose} />,
    () => {
      fireEvent.click(screen.getByRole("button", { name: "Rename Untitled" }));
      typeInto("Source name", "Prices");
      fireEvent.keyDown(screen.getByRole("textbox", { name: "Source name" }), { key: "Enter" });
    },
  ],
];

describe("a receptionist panel holding unsaved edits", () => {
  it.each(EDITORS)("%s: an exit leaves at once while nothing changed, else asks; Keep editing stays, Discard changes closes it and goes on", (_kind, panel, edit) => {
    const onClose = vi.fn();
    render(panel(onClose));
    const leave = vi.fn();
    act(() => leaveUnsaved(leave));
    expect(leave).toHaveBeenCalledTimes(1);

    edit();
    act(() => leaveUnsaved(leave));
    screen.getByRole("dialog", { name: "Discard changes?" });
    fireEvent.click(screen.getByRole("button", { name: "Keep editing" }));
    expect(leave).toHaveBeenCalledTimes(1);
    expect(onClose).not.toHaveBeenCalled();

    act(() => leaveUnsaved(leave));
    fireEvent.click(screen.getByRole("button", { name: "Discard changes" }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(leave).toHaveBeenCalledTimes(2);
  });

  it.each<[UnsavedArea, UnsavedArea[], boolean]>([
    ["settings-page", ["settings-dialog"], false],
    ["settings-page", ["settings-page"], true],
    ["settings-dialog", ["settings-dialog"], true],
  ])("opened in a %s, a move that takes down %j asks: %s", (area, areas, asks) => {
    render(
      <UnsavedAreaContext.Provider value={area}>
        <ToolEditor tool={null} writes={writes()} onClose={vi.fn()} />
      </UnsavedAreaContext.Provider>,
    );
    typeInto("Name", "book_viewing");
    const leave = vi.fn();
    act(() => leaveUnsaved(leave, areas));
    expect(leave).toHaveBeenCalledTimes(asks ? 0 : 1);
    expect(screen.queryByRole("dialog", { name: "Discard changes?" }) !== null).toBe(asks);
  });
});
