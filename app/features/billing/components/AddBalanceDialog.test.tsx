// The top-up dialog against the stand-in in this process: where the
// provider's page goes in a browser tab and in the desktop shell.
import type { ReactNode } from "react";
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { configureApiClient, setApiToken } from "../../../lib/api/config";
import { loginWithPassword } from "../../../lib/api/operations";
import { providerNavigation } from "../../../lib/billing";
import { currentToast } from "../../../ui/foundations/toastStore";
import { startFakeService, type FakeService } from "../../../../tests/fake-service/server.mjs";
import { AddBalanceDialog } from "./AddBalanceDialog";

let service: FakeService;
const original = { ...providerNavigation };
const requests = async () => ((await (await fetch(`${service.url}/__control/requests`)).json()).requests as Array<{ operation: string; body: unknown }>).filter((r) => r.operation === "topupBalance");

function open(onOpenChange = vi.fn()) {
  const client = new QueryClient();
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  render(<AddBalanceDialog open onOpenChange={onOpenChange} />, { wrapper });
  return { onOpenChange, continueButton: () => screen.getByRole("button", { name: "Continue to checkout" }) };
}

beforeEach(async () => {
  service = await startFakeService({ port: 0 });
  configureApiClient({ baseUrl: service.url, appVersion: "0.3.62" });
  setApiToken((await loginWithPassword<{ token: string }>({ email: "demo@quillmere.test", password: "demo-password" })).data!.token);
  sessionStorage.clear();
});

afterEach(async () => {
  Object.assign(providerNavigation, original);
  setApiToken(undefined);
  await service.close();
});

describe("Continue to checkout", () => {
  it("in a browser tab: marks the top-up, then the window goes to the payment page and stays busy", async () => {
    const order: string[] = [];
    providerNavigation.inShell = false;
    providerNavigation.assign = vi.fn((url: string) => order.push(`assign ${sessionStorage.getItem("quillmere-top-up-started")} ${url.includes("/__billing/pay?session=")}`));
    const { onOpenChange, continueButton } = open();
    fireEvent.click(screen.getByRole("button", { name: "$100" }));
    fireEvent.click(continueButton());
    fireEvent.click(continueButton());
    await waitFor(() => expect(order).toEqual(["assign 100.00 true"]));
    expect(continueButton()).toBeDisabled();
    expect(onOpenChange).not.toHaveBeenCalled();
    expect((await requests()).map((r) => r.body)).toEqual([{ amount_usd: "100" }]);
  });

  it("in the shell: the system browser has the page, the dialog closes and says where to finish", async () => {
    providerNavigation.inShell = true;
    providerNavigation.assign = vi.fn();
    const { onOpenChange } = open();
    fireEvent.click(screen.getByRole("button", { name: "Continue to checkout" }));
    await waitFor(() => expect(onOpenChange).toHaveBeenCalledWith(false));
    expect(providerNavigation.assign).toHaveBeenCalledTimes(1);
    expect(currentToast()).toMatchObject({ tone: "success", message: "Finish paying in your browser." });
    // A second top-up can start at once: nothing is left busy.
    expect(screen.getByRole("button", { name: "Continue to checkout" })).toBeEnabled();
  });
});
