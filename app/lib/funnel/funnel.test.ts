import { renderHook } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { currentUserStore } from "../stores/current-user-store";
import type { FunnelClient } from "./client";
import { clientOptions } from "./client";
import { createFunnel, FUNNEL_EVENT } from "./funnel";
import { funnelSettingsFromEnv } from "./settings";
import { useFunnelStep } from "./useFunnelStep";

function fakeClient() {
  const calls: Array<[string, ...unknown[]]> = [];
  const client: FunnelClient = {
    identify: (...args) => void calls.push(["identify", ...args]),
    capture: (...args) => void calls.push(["capture", ...args]),
    reset: () => void calls.push(["reset"]),
    startSessionRecording: () => void calls.push(["start"]),
    stopSessionRecording: () => void calls.push(["stop"]),
  };
  return { client, calls };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => currentUserStore.getState().setUserId(null));

describe("the sign-up funnel", () => {
  it("records while a page is mounted and captures once per step change, as the signed-in user", async () => {
    const { client, calls } = fakeClient();
    const funnel = createFunnel(async () => client);
    currentUserStore.getState().setUserId("usr_1");
    const { rerender, unmount } = renderHook(({ step }) => useFunnelStep(step, funnel), { initialProps: { step: "about-you" } });
    rerender({ step: "about-you" });
    rerender({ step: "verify-phone" });
    unmount();
    await settle();
    expect(calls).toEqual([
      ["start"],
      ["identify", "usr_1", undefined],
      ["capture", FUNNEL_EVENT, { step: "about-you" }],
      ["capture", FUNNEL_EVENT, { step: "verify-phone" }],
      ["stop"],
    ]);
  });

  it("resets the client before naming another user", async () => {
    const { client, calls } = fakeClient();
    const funnel = createFunnel(async () => client);
    funnel.identify("usr_1", "one@example.com");
    funnel.identify("usr_2", "two@example.com");
    await settle();
    expect(calls).toEqual([
      ["identify", "usr_1", { email: "one@example.com" }],
      ["reset"],
      ["identify", "usr_2", { email: "two@example.com" }],
    ]);
  });

  it("does nothing without a client, and loads none without a key", async () => {
    const load = vi.fn(async () => null);
    const funnel = createFunnel(load);
    funnel.step("signup", null);
    funnel.startRecording();
    await settle();
    expect(load).toHaveBeenCalledTimes(1);
    expect(funnelSettingsFromEnv({})).toBeNull();
  });

  it.each([
    ["no key", {}, null],
    ["a malformed key", { VITE_ANALYTICS_KEY: "phc_short" }, null],
    ["a key", { VITE_ANALYTICS_KEY: `phc_${"a1".repeat(22)}` }, { key: `phc_${"a1".repeat(22)}`, host: "https://us.i.posthog.com" }],
    ["a key and a host", { VITE_ANALYTICS_KEY: ` phc_${"B2".repeat(22)} `, VITE_ANALYTICS_HOST: "http://127.0.0.1:9" }, { key: `phc_${"B2".repeat(22)}`, host: "http://127.0.0.1:9" }],
  ])("settings from the build: %s", (_name, env, settings) => {
    expect(funnelSettingsFromEnv(env)).toEqual(settings);
  });

  it("turns every automatic capture off and masks inputs in recordings", () => {
    const options = clientOptions({ key: "k", host: "h" });
    for (const off of ["autocapture", "capture_pageview", "capture_pageleave", "capture_dead_clicks", "capture_exceptions", "capture_performance", "capture_heatmaps", "rageclick"] as const) {
      expect(options[off]).toBe(false);
    }
    expect(options).toMatchObject({ disable_session_recording: true, disable_surveys: true, person_profiles: "always", defaults: "2026-05-30", session_recording: { maskAllInputs: true } });
  });
});
