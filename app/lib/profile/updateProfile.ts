import { handler1 as patchProfile, runGuardedMutation, type ApiEnvelope } from "../api";
import { storeProfileChange, type ServiceProfile } from "./syncProfile";

/** The personal fields a profile update sends. */
export interface ProfileFields {
  full_name?: string;
  email?: string;
  profile_photo?: string;
  do_not_disturb_until?: string | null;
  fallback_number?: string | null;
  fallback_number_enabled?: boolean;
  ring_disabled_client_types?: string[];
}

let running = false;

type Patch = (fields: ProfileFields) => PromiseLike<ApiEnvelope<unknown>>;

/**
 * Sends one profile update; the reply's profile is stored at once, so every
 * screen follows. A second update while one runs is refused.
 */
export async function updateProfile(fields: ProfileFields, patch: Patch = (f) => patchProfile(f)) {
  if (running) return { success: false as const, error: "Update already in progress" };
  running = true;
  try {
    return await runGuardedMutation<ApiEnvelope<unknown>, { response: ApiEnvelope<unknown> }>(() => patch(fields), {
      failureMessage: "Failed to update profile",
      onSuccess: async (response) => {
        if (response.data && typeof response.data === "object") await storeProfileChange(response.data as ServiceProfile);
        return { response };
      },
    });
  } finally {
    running = false;
  }
}
