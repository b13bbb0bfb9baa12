import { act, renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { database, type UserProfile } from "../db";
import { useEmptyDatabase } from "../db/testing";
import { runtimeConfigStore } from "../flags";
import { clearProfile, refreshProfile, syncProfileFromAPIResponse } from "./syncProfile";
import { updateProfile } from "./updateProfile";
import { usePermissions, useProfile } from "./useProfile";

useEmptyDatabase();

const rows = () => database.get<UserProfile>("user_profile").query().fetch();

describe("the stored profile", () => {
  it("updates the single row, writing missing fields as null and lists as JSON text", async () => {
    await syncProfileFromAPIResponse({ full_name: "Ada", email: "ada@example.test", is_admin: true, permissions: [] });
    await syncProfileFromAPIResponse({ full_name: "Ada L.", permissions: ["play_recordings"] });
    const [row, ...rest] = await rows();
    expect(rest).toHaveLength(0);
    expect(row!._raw).toMatchObject({
      full_name: "Ada L.",
      email: null,
      is_admin: false,
      permissions: '["play_recordings"]',
    });
    await syncProfileFromAPIResponse({ permissions: [] });
    expect((await rows())[0]!._getRaw("permissions")).toBe("[]");
    await syncProfileFromAPIResponse({});
    expect((await rows())[0]!._getRaw("permissions")).toBeNull();
  });

  it("refreshProfile stores a successful reply and leaves the row alone otherwise", async () => {
    await syncProfileFromAPIResponse({ full_name: "Before" });
    expect(await refreshProfile(async () => ({ success: false, message: "nope" }))).toBe(false);
    expect(await refreshProfile(() => Promise.reject(new Error("offline")))).toBe(false);
    expect(await refreshProfile(async () => ({ success: true }))).toBe(false);
    expect((await rows())[0]!._getRaw("full_name")).toBe("Before");
    expect(await refreshProfile(async () => ({ success: true, data: { full_name: "After" } }))).toBe(true);
    expect((await rows())[0]!._getRaw("full_name")).toBe("After");
  });

  it("a read asked for before a change was stored does not turn the change back", async () => {
    await syncProfileFromAPIResponse({ full_name: "Ada", fallback_number_enabled: false });
    let answerRead!: (reply: { success: true; data: object }) => void;
    const read = refreshProfile(() => new Promise((resolve) => (answerRead = resolve)));
    const change = await updateProfile({ fallback_number_enabled: true }, async () => ({ success: true, data: { full_name: "Ada", fallback_number_enabled: true } }));
    expect(change.success).toBe(true);
    answerRead({ success: true, data: { full_name: "Ada", fallback_number_enabled: false } });
    expect(await read).toBe(false);
    expect((await rows())[0]!._getRaw("fallback_number_enabled")).toBe(true);
    // A read asked for afterwards counts again.
    expect(await refreshProfile(async () => ({ success: true, data: { full_name: "Ada Lovell", fallback_number_enabled: true } }))).toBe(true);
    expect((await rows())[0]!._getRaw("full_name")).toBe("Ada Lovell");
  });

  it("useProfile and usePermissions follow the row, the flag and clearProfile", async () => {
    const { result } = renderHook(() => ({ profile: useProfile(), permissions: usePermissions() }));
    expect(result.current.profile).toBeNull();
    expect(result.current.permissions.isMember).toBe(true);

    await act(() => syncProfileFromAPIResponse({ full_name: "Ada", is_admin: true, permissions: ["play_recordings"] }));
    await waitFor(() => expect(result.current.profile?.fullName).toBe("Ada"));
    expect(result.current.profile).toMatchObject({ isAdmin: true, permissions: ["play_recordings"], fallbackNumberEnabled: false });
    expect(result.current.permissions.canManageNumbers).toBe(true);

    act(() => runtimeConfigStore.getState().setConfig({ enable_roles: true }));
    expect(result.current.permissions.canManageNumbers).toBe(false);
    expect(result.current.permissions.canAsk).toBe(true);
    act(() => runtimeConfigStore.getState().reset());

    await act(() => clearProfile());
    await waitFor(() => expect(result.current.profile).toBeNull());
  });

  it("reads a permissions text that is not valid JSON as no list", async () => {
    await database.write(() =>
      database.get<UserProfile>("user_profile").create((r) => {
        r._setRaw("permissions", "not json");
        r._setRaw("is_admin", true);
      }),
    );
    const { result } = renderHook(() => useProfile());
    await waitFor(() => expect(result.current).not.toBeNull());
    expect(result.current!.permissions).toBeNull();
  });
});
