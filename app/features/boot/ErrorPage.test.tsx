import { render, screen } from "@testing-library/react";
import { StrictMode } from "react";
import { createMemoryRouter, RouterProvider, useRouteError } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ErrorPage } from "./ErrorPage";

function Boundary() {
  return <ErrorPage error={useRouteError()} />;
}

function renderAt(entry: string) {
  const router = createMemoryRouter(
    [
      {
        path: "/",
        errorElement: <Boundary />,
        children: [
          {
            path: "broken",
            loader: () => {
              throw new Error("loader broke");
            },
            element: <p>never</p>,
          },
        ],
      },
    ],
    { initialEntries: [entry] },
  );
  render(
    <StrictMode>
      <RouterProvider router={router} />
    </StrictMode>,
  );
}

const boundaryLines = (spy: { mock: { calls: unknown[][] } }): string[] =>
  spy.mock.calls.map((call) => String(call[0])).filter((line) => line.includes("uncaught boundary error"));

afterEach(() => {
  vi.restoreAllMocks();
});

describe("error page", () => {
  it("shows the 404 variant for an unknown path and reports nothing", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    renderAt("/no/such/page");
    await screen.findByRole("heading", { name: "This page doesn't exist" });
    expect(screen.getByText("The link may be old or mistyped.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Go to Quillmere" })).toBeInTheDocument();
    expect(boundaryLines(error)).toEqual([]);
  });

  it("shows the generic variant for a failing loader and reports it once", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    renderAt("/broken");
    await screen.findByRole("heading", { name: "Something went wrong" });
    expect(screen.getByText("We've been told about it. Reload to try again, or log out and back in.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Reload" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Log out" })).toBeInTheDocument();
    await vi.waitFor(() => expect(boundaryLines(error)).toHaveLength(1));
    expect(boundaryLines(error)[0]).toContain("uncaught boundary error: loader broke");
  });
});
