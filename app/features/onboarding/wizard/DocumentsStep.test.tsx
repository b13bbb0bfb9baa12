import { act, fireEvent, render, screen } from "@testing-library/react";
import { useEffect } from "react";
import { MemoryRouter } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { RequirementsFormSlot } from "../../banners";
import { currentToast } from "../../../ui/foundations/toastStore";
import { DocumentsStep } from "./DocumentsStep";

const api = vi.hoisted(() => ({ submitCompliance: vi.fn() }));
vi.mock("../../../lib/api", async (original) => ({ ...(await original<typeof import("../../../lib/api")>()), submitCompliance: api.submitCompliance }));

function formWith(save: () => Promise<void>, outstanding = 0): RequirementsFormSlot {
  return function Form({ onStateChange }) {
    useEffect(() => {
      onStateChange({ outstanding, save });
    }, [onStateChange]);
    return <p>requirements for the form</p>;
  };
}

const slotOf = (Form: RequirementsFormSlot): RequirementsFormSlot => (props) => <Form {...props} />;

function show(save: () => Promise<void>, outstanding = 0) {
  const onSubmitted = vi.fn();
  render(
    <MemoryRouter>
      <DocumentsStep country="GB" requirementsForm={slotOf(formWith(save, outstanding))} onSubmitted={onSubmitted} />
    </MemoryRouter>,
  );
  return onSubmitted;
}

const press = async (name: string | RegExp) => {
  await act(async () => {
    fireEvent.click(screen.getByRole("button", { name }));
  });
};

beforeEach(() => api.submitCompliance.mockReset());

describe("the documents step", () => {
  it("reports a refused submission and stays; the retry submits again without saving the answers twice", async () => {
    const save = vi.fn(async () => {});
    api.submitCompliance.mockRejectedValueOnce(new Error("provider down")).mockResolvedValueOnce({ success: true, data: {} });
    const onSubmitted = show(save);
    expect(screen.getByText("United Kingdom asks for these before we can give you a number there.")).toBeTruthy();

    await press("Submit for review");
    expect(onSubmitted).not.toHaveBeenCalled();
    expect(currentToast()).toMatchObject({ tone: "error" });
    expect(screen.getByRole("button", { name: "Submit for review" })).toBeTruthy();

    await press("Submit for review");
    expect(save).toHaveBeenCalledTimes(1);
    expect(api.submitCompliance).toHaveBeenCalledTimes(2);
    expect(api.submitCompliance).toHaveBeenLastCalledWith("GB", "local");
    expect(onSubmitted).toHaveBeenCalledTimes(1);
  });

  it("sends nothing when saving the answers fails", async () => {
    const save = vi.fn(async () => {
      throw new Error("upload refused");
    });
    const onSubmitted = show(save);
    await press("Submit for review");
    expect(api.submitCompliance).not.toHaveBeenCalled();
    expect(onSubmitted).not.toHaveBeenCalled();
    expect(currentToast()).toMatchObject({ tone: "error" });
  });

  it("counts what is still needed and cannot be sent meanwhile", () => {
    show(async () => {}, 2);
    const button = screen.getByRole("button", { name: "2 still needed" }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
  });

  it("shows a skeleton until the requirements form is there", () => {
    render(
      <MemoryRouter>
        <DocumentsStep country="GB" onSubmitted={() => {}} />
      </MemoryRouter>,
    );
    expect(screen.getByLabelText("Loading requirements")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Submit for review" }) as HTMLButtonElement).disabled).toBe(true);
  });
});
