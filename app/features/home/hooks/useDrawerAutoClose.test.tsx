import { act, cleanup, render } from "@testing-library/react";
import { useRef } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { activeNumberStore, drawerStore } from "../../../lib/home";
import { useDrawerAutoClose } from "./useDrawerAutoClose";

function Drawer() {
  const ref = useRef<HTMLDivElement>(null);
  useDrawerAutoClose(ref);
  return <div ref={ref} data-drawer="" />;
}

afterEach(() => {
  cleanup();
  act(() => activeNumberStore.getState().setActiveNumberId(null));
  drawerStore.getState().setOpen(false);
});

describe("the drawer's auto close on the active number", () => {
  it.each<[string, string | null, string, boolean]>([
    ["stays open when the first number is chosen as the numbers load", null, "pn1", true],
    ["closes when the user moves to another number", "pn1", "pn2", false],
  ])("%s", (_, from, to, open) => {
    act(() => activeNumberStore.getState().setActiveNumberId(from));
    render(<Drawer />);
    act(() => drawerStore.getState().setOpen(true));
    act(() => activeNumberStore.getState().setActiveNumberId(to));
    expect(drawerStore.getState().open).toBe(open);
  });
});
