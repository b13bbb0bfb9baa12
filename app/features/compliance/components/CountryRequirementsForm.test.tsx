import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

const ok = (data: unknown) => Promise.resolve({ success: true, data });
const api = vi.hoisted(() => ({
  checkCompliance: vi.fn(),
  listComplianceFacts: vi.fn(),
  putComplianceFacts: vi.fn(),
  createComplianceAddress: vi.fn(),
  uploadComplianceDocument: vi.fn(),
  submitCompliance: vi.fn(),
}));
vi.mock("../../../lib/api", async (original) => ({ ...(await original<object>()), ...api }));

import { CountryRequirementsForm, type CountryFormState } from "./CountryRequirementsForm";

const CHECK = {
  iso_country: "NZ",
  number_type: "local",
  known: true,
  satisfied: false,
  blocking: [
    { name: "business_name", title: "Business name", state: "rejected", reason: "Does not match the register" },
    { name: "address_in_nz", state: "missing", accepts: ["local_address"] },
  ],
  optional: [],
};

function renderForm(onState: (s: CountryFormState) => void) {
  return render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <CountryRequirementsForm isoCountry="NZ" numberType="local" onStateChange={onState} />
    </QueryClientProvider>,
  );
}

describe("the country's requirements form for a dialog that submits", () => {
  it("reports what is outstanding as it is answered, and saves without submitting; a refusal throws", async () => {
    api.checkCompliance.mockReturnValue(ok(CHECK));
    api.listComplianceFacts.mockReturnValue(ok([{ id: "f", field: "rep_email", value: "a@b.test", status: "approved" }]));
    api.putComplianceFacts.mockImplementationOnce(() => Promise.reject(new Error("Company register is down"))).mockReturnValue(ok([]));
    api.createComplianceAddress.mockReturnValue(ok({ id: "addr_1" }));
    const states: CountryFormState[] = [];
    renderForm((s) => states.push(s));

    await screen.findByText("Refused — Does not match the register");
    // A stored contact e-mail: the form does not ask for one.
    expect(screen.queryByRole("textbox", { name: "Email" })).toBeNull();
    await waitFor(() => expect(states.at(-1)?.outstanding).toBe(2));
    fireEvent.change(screen.getByRole("textbox", { name: "Business name" }), { target: { value: "Quill & Co Ltd" } });
    await waitFor(() => expect(states.at(-1)?.outstanding).toBe(1));
    for (const [label, value] of [["Street and number", "2 Queen St"], ["City", "Auckland"], ["Postcode", "1021"]]) {
      fireEvent.change(screen.getByRole("textbox", { name: label }), { target: { value } });
    }
    expect(states.at(-1)?.outstanding).toBe(1);
    fireEvent.change(screen.getByRole("textbox", { name: "Suburb" }), { target: { value: "Grey Lynn" } });
    await waitFor(() => expect(states.at(-1)?.outstanding).toBe(0));

    await expect(states.at(-1)!.save()).rejects.toThrow("Company register is down");
    expect(api.createComplianceAddress).not.toHaveBeenCalled();
    await states.at(-1)!.save();
    expect(api.putComplianceFacts).toHaveBeenCalledTimes(2);
    expect(api.createComplianceAddress).toHaveBeenCalledTimes(1);
    // The dialog submits; the form never does.
    expect(api.submitCompliance).not.toHaveBeenCalled();
  });

  it("a failed read says so and reads again on Try again", async () => {
    api.checkCompliance.mockImplementationOnce(() => Promise.reject(new Error("down"))).mockImplementationOnce(() => Promise.reject(new Error("down"))).mockReturnValue(ok(CHECK));
    api.listComplianceFacts.mockReturnValue(ok([]));
    const states: CountryFormState[] = [];
    renderForm((s) => states.push(s));
    fireEvent.click(await screen.findByRole("button", { name: "Try again" }, { timeout: 5000 }));
    await screen.findByText("Refused — Does not match the register");
    expect(screen.getByRole("textbox", { name: "Email" })).toBeTruthy();
    await waitFor(() => expect(states.at(-1)?.outstanding).toBe(3));
  });
});
