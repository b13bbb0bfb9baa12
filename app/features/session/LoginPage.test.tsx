import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { createMemoryRouter, RouterProvider } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { currentUserStore } from "../../lib/stores/current-user-store";
import type { LoginResult } from "./login";
import { LoginPage } from "./LoginPage";
import { clearVerificationHandoff, pendingVerification } from "./verificationHandoff";

const wipe = vi.hoisted(() => ({ finish: () => {}, calls: 0 }));
vi.mock("./wipe", () => ({
  wipeLocalData: () => {
    wipe.calls += 1;
    return new Promise<void>((resolve) => {
      wipe.finish = resolve;
    });
  },
}));

const loginAnswer = vi.hoisted(() => ({ next: null as LoginResult | Error | null }));
vi.mock("./login", async (original) => ({
  ...(await original<typeof import("./login")>()),
  login: vi.fn(async () => {
    if (loginAnswer.next instanceof Error) throw loginAnswer.next;
    return loginAnswer.next;
  }),
}));

function renderAt(entry: string) {
  const router = createMemoryRouter(
    [
      { path: "/login", element: <LoginPage /> },
      { path: "/", element: <p>home</p> },
      { path: "/oauth/consent", element: <p>consent</p> },
      { path: "/signup/verify", element: <p>verify</p> },
    ],
    { initialEntries: [entry] },
  );
  render(<RouterProvider router={router} />);
  return router;
}

async function fillAndSubmit(email: string, password: string) {
  const user = userEvent.setup();
  await user.type(screen.getByLabelText("Email"), email);
  await user.type(screen.getByLabelText("Password"), password);
  await user.click(screen.getByRole("button", { name: "Sign in" }));
}

async function wipeDone() {
  await act(async () => wipe.finish());
}

beforeEach(() => {
  wipe.calls = 0;
  clearVerificationHandoff();
  currentUserStore.getState().setUserId(null);
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe("sign-in page", () => {
  it("keeps the button disabled until the database wipe has ended", async () => {
    renderAt("/login");
    const button = screen.getByRole("button", { name: "Sign in" });
    expect(button).toBeDisabled();
    expect(wipe.calls).toBe(1);
    await wipeDone();
    expect(button).toBeEnabled();
  });

  it.each([
    ["/login?next=%2Foauth%2Fconsent%3Fclient_id%3Dapp", "/oauth/consent", "?client_id=app"],
    ["/login?next=%2Fsettings", "/", ""],
    ["/login", "/", ""],
  ])("from %s goes to %s after signing in and stores the user id", async (entry, pathname, search) => {
    loginAnswer.next = { success: true, token: "tok", user: { id: "usr_1" } };
    const router = renderAt(entry);
    await wipeDone();
    await fillAndSubmit("a@b.co", "pw");
    await vi.waitFor(() => expect(router.state.location.pathname).toBe(pathname));
    expect(router.state.location.search).toBe(search);
    expect(currentUserStore.getState().userId).toBe("usr_1");
  });

  it("hands a 'verify your email' refusal to the verification page in memory, not in navigation state", async () => {
    loginAnswer.next = { success: false, error: "Please verify your email first" };
    const router = renderAt("/login");
    await wipeDone();
    await fillAndSubmit("a@b.co", "secret-pw");
    await vi.waitFor(() => expect(router.state.location.pathname).toBe("/signup/verify"));
    expect(router.state.location.state).toBeNull();
    expect(pendingVerification()).toEqual({ email: "a@b.co", password: "secret-pw", justRegistered: false });
  });

  it("shows any other failure in an alert and keeps the fields", async () => {
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    loginAnswer.next = { success: false, error: "Invalid credentials" };
    renderAt("/login");
    await wipeDone();
    await fillAndSubmit("a@b.co", "pw");
    await vi.waitFor(() => expect(alert).toHaveBeenCalledWith("Invalid credentials"));
    expect(screen.getByLabelText("Email")).toHaveValue("a@b.co");
    expect(screen.getByRole("button", { name: "Sign in" })).toBeEnabled();
  });

  it("takes a sign-in that throws (the token could not be stored) as a failed one", async () => {
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    loginAnswer.next = new Error("storage refused");
    const router = renderAt("/login");
    await wipeDone();
    await fillAndSubmit("a@b.co", "pw");
    await vi.waitFor(() => expect(alert).toHaveBeenCalledWith("An unexpected error occurred. Please try again."));
    expect(router.state.location.pathname).toBe("/login");
    expect(currentUserStore.getState().userId).toBeNull();
    expect(screen.getByRole("button", { name: "Sign in" })).toBeEnabled();
  });
});
