import { act, fireEvent, render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { currentToast } from "../../../ui/foundations/toastStore";
import { ChooseNumberStep } from "./ChooseNumberStep";
import type { NumberChoiceSlot } from "./slots";

const api = vi.hoisted(() => ({ purchasePoolNumber: vi.fn() }));
vi.mock("../../../lib/api", async (original) => ({ ...(await original<typeof import("../../../lib/api")>()), purchasePoolNumber: api.purchasePoolNumber }));

const list: NumberChoiceSlot = ({ isoCountry, selectedId, onSelect, listMaxHeight }) => (
  <div data-country={isoCountry} data-max={listMaxHeight}>
    <button type="button" aria-pressed={selectedId === "pool_1"} onClick={() => onSelect({ id: "pool_1" })}>
      +44 20 7946 0001
    </button>
  </div>
);

function show() {
  const onBought = vi.fn();
  const onLater = vi.fn();
  const view = render(
    <MemoryRouter>
      <ChooseNumberStep country="GB" numberChoice={list} onBought={onBought} onLater={onLater} />
    </MemoryRouter>,
  );
  return { onBought, onLater, view };
}

const click = async (name: string) => {
  await act(async () => {
    fireEvent.click(screen.getByRole("button", { name }));
  });
};

beforeEach(() => api.purchasePoolNumber.mockReset());

describe("the number step", () => {
  it("buys the chosen number of the company's country from a list at most 256 px high", async () => {
    api.purchasePoolNumber.mockResolvedValue({ success: true, data: { id: "pn_1" } });
    const { onBought, view } = show();
    expect(view.container.querySelector("[data-country=GB][data-max='256']")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Use this number" }) as HTMLButtonElement).disabled).toBe(true);
    await click("+44 20 7946 0001");
    await click("Use this number");
    expect(api.purchasePoolNumber).toHaveBeenCalledWith({ id: "pool_1" });
    expect(onBought).toHaveBeenCalledTimes(1);
  });

  it("stays on a refused purchase and says why", async () => {
    api.purchasePoolNumber.mockRejectedValueOnce(new Error("card declined"));
    const { onBought } = show();
    await click("+44 20 7946 0001");
    await click("Use this number");
    expect(onBought).not.toHaveBeenCalled();
    expect(currentToast()).toMatchObject({ tone: "error" });
    expect((screen.getByRole("button", { name: "Use this number" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("goes on without a number", async () => {
    const { onLater } = show();
    await click("I'll pick one later");
    expect(onLater).toHaveBeenCalledTimes(1);
    expect(api.purchasePoolNumber).not.toHaveBeenCalled();
  });
});
