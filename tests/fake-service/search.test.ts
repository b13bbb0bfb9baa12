import { describe, expect, it } from "vitest";
import { createSearchArea } from "./search.mjs";
import { loadFixtures } from "./fixtures.mjs";

function area() {
  const pushed: any[] = [];
  const fixtures: any = loadFixtures();
  const built = createSearchArea({ fixtures, push: (m) => pushed.push(m), at: (ms) => new Date(Date.parse("2026-01-01T12:00:00Z") + ms).toISOString() });
  return { ...built, pushed };
}

describe("the search and banners stand-in area", () => {
  it("seeds a waived verification and texts on the demo number", () => {
    const seeds = area().seeds();
    expect(seeds[0]).toMatchObject({ entity: "verification", payload: { documents: "waived" } });
    const texts = seeds.filter((s) => s.entity === "sms_message").map((s) => s.payload);
    expect(texts.some((t) => t.from_e164 === "+442079460958" && t.body.includes("(555"))).toBe(true);
    expect(texts.every((t) => t.phone_number_id === "pn_demo")).toBe(true);
  });

  it("answers the onboarding status the banner reads", () => {
    const { handlers } = area();
    expect(handlers.onboardingStatus!({})[1].data).toMatchObject({ documents: "waived", country: "GB" });
  });

  it("changes the documents state live, refuses unknown states and resets", () => {
    const { control, pushed, handlers, reset } = area();
    expect(control["POST search/verification"]!({ documents: "approved" })[0]).toBe(200);
    expect(pushed.at(-1).changes[0]).toMatchObject({ entity: "verification", payload: { documents: "approved" } });
    expect(control["POST search/verification"]!({ documents: "nope" })[0]).toBe(400);
    reset();
    expect(handlers.onboardingStatus!({})[1].data.documents).toBe("waived");
  });
});
