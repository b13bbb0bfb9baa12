import { describe, expect, it } from "vitest";
import { createSearchArea } from "./search.mjs";
import { loadFixtures } from "./fixtures.mjs";

function area() {
  const pushed: any[] = [];
  const fixtures: any = loadFixtures();
  const deps: any = { fixtures, push: (m: any) => pushed.push(m), at: (ms: number) => new Date(Date.parse("2026-01-01T12:00:00Z") + ms).toISOString() };
  const built = createSearchArea(deps);
  return { ...built, pushed, demo: () => ({ documents: deps.demoVerification.documents(), country: deps.demoVerification.country }) };
}

describe("the search and banners stand-in area", () => {
  it("seeds a waived verification and texts on the demo number", () => {
    const seeds = area().seeds();
    expect(seeds[0]).toMatchObject({ entity: "verification", payload: { documents: "waived" } });
    const texts = seeds.filter((s) => s.entity === "sms_message").map((s) => s.payload);
    expect(texts.some((t) => t.from_e164 === "+442079460958" && t.body.includes("(555"))).toBe(true);
    expect(texts.every((t) => t.phone_number_id === "pn_demo")).toBe(true);
  });

  it("gives the demo team's documents to the onboarding status", () => {
    const { demo } = area();
    expect(demo()).toEqual({ documents: "waived", country: "GB" });
  });

  it("changes the documents state live, refuses unknown states and resets", () => {
    const { control, pushed, demo, reset } = area();
    expect(control["POST search/verification"]!({ documents: "approved" })[0]).toBe(200);
    expect(pushed.at(-1).changes[0]).toMatchObject({ entity: "verification", payload: { documents: "approved" } });
    expect(control["POST search/verification"]!({ documents: "nope" })[0]).toBe(400);
    reset();
    expect(demo().documents).toBe("waived");
  });
});
