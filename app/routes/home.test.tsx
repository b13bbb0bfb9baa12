import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import Home from "./home";

describe("home route", () => {
  it("shows the product name", () => {
    render(<Home />);
    expect(screen.getByRole("heading", { name: "Quillmere" })).toBeInTheDocument();
  });
});
