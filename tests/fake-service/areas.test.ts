import { describe, expect, it } from "vitest";
import { serviceClock, startAreas } from "./areas.mjs";
import { startFakeService } from "./server.mjs";

describe("stand-in areas", () => {
  it("joins handlers, control actions, seeds and resets, refusing two owners of one name", () => {
    const resets: string[] = [];
    const areas = startAreas({}, [
      () => ({ handlers: { a: () => [200, {}] }, seeds: () => [{ entity: "x" }], reset: () => resets.push("one") }),
      () => ({ control: { "POST inbound": () => [200, { ok: true }] }, seeds: () => [{ entity: "y" }], reset: () => resets.push("two") }),
    ]);
    expect(Object.keys(areas.handlers)).toEqual(["a"]);
    expect(Object.keys(areas.control)).toEqual(["POST inbound"]);
    expect(areas.seeds()).toEqual([{ entity: "x" }, { entity: "y" }]);
    areas.reset();
    expect(resets).toEqual(["one", "two"]);
    expect(() => startAreas({}, [() => ({ handlers: { a: () => [200, {}] } }), () => ({ handlers: { a: () => [200, {}] } })])).toThrow(
      "two areas answer a",
    );
  });

  it("dates seeds relative to the service's start", () => {
    const clock = serviceClock(Date.UTC(2026, 0, 1, 12));
    expect(clock.at(-2 * 3600_000)).toBe("2026-01-01T10:00:00.000Z");
  });

  it("routes an area's control action and refuses unknown ones", async () => {
    const service = await startFakeService();
    try {
      const unknown = await fetch(`${service.url}/__control/no-such-action`, { method: "POST", body: "{}" });
      expect(unknown.status).toBe(404);
    } finally {
      await service.close();
    }
  });
});
