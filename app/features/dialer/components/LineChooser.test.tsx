import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { LineChooser, type ChooserLine } from "./LineChooser";

afterEach(cleanup);

const line = (id: string, whatsapp = false): ChooserLine => ({ id, name: id, display: `+1555010${id.length}`, whatsapp });

describe("the line chooser's menu", () => {
  it.each<[string, ChooserLine[], string[]]>([
    ["phone lines only: no WhatsApp heading", ["a", "b", "c", "d", "e", "f"].map((id) => line(id)), ["a", "b", "c", "d", "e", "f"]],
    ["a WhatsApp line among phone lines: the phone lines first", [line("a"), line("wa", true), line("b"), line("c")], ["a", "b", "c", "WhatsApp", "wa"]],
    ["WhatsApp lines first in the list", [line("wa1", true), line("wa2", true), line("a")], ["a", "WhatsApp", "wa1", "wa2"]],
  ])("%s", async (_, lines, shown) => {
    render(<LineChooser lines={lines} selectedId={lines[0]!.id} onSelect={() => undefined} />);
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: /Call with/ }));
    });
    const menu = await screen.findByRole("menu");
    // Items and the heading in the order they are drawn.
    const order = [...menu.querySelectorAll("*")].flatMap((el) => {
      if (el.getAttribute("role") === "menuitemradio") return [el.querySelector(".truncate")?.textContent ?? ""];
      return el.children.length === 0 && el.textContent === "WhatsApp" ? ["WhatsApp"] : [];
    });
    expect(order.filter(Boolean)).toEqual(shown);
  });
});
