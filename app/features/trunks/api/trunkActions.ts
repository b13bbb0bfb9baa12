// Every change to a trunk goes through the service; the trunk it answers is
// stored at once, so the list and page follow without a refetch. Passwords
// are sent exactly as typed and never kept or logged.
import { queryOptions } from "@tanstack/react-query";
import {
  addTrunkNumbers,
  apiErrorMessage,
  createByoTrunk,
  deleteByoTrunk,
  listByoTrunks,
  queryClient,
  releaseTrunkNumber,
  retryByoTrunk,
  setByoTrunkActive,
  setByoTrunkCredentials,
  type ApiEnvelope,
} from "../../../lib/api";
import { deleteByoTrunkNumbersBatch, deleteByoTrunksBatch, upsertByoTrunk } from "../../../lib/db";
import { error as toastError } from "../../../ui/foundations/toastStore";

type ServiceTrunk = { id: string; minted_host?: string | null } & Record<string, unknown>;

export const trunkKeys = { all: ["byo-trunks"] as const };

/** The service's address carriers must allow: read once per page load, never retried. */
export const signalingAddressQuery = queryOptions({
  queryKey: trunkKeys.all,
  queryFn: async () => {
    const answer = await listByoTrunks<{ signaling_address?: string | null }>();
    return { signalingAddress: answer.data?.signaling_address ?? "" };
  },
  staleTime: Infinity,
  gcTime: Infinity,
  retry: false,
  refetchOnWindowFocus: false,
  refetchOnReconnect: false,
});

/** Runs one trunk write: the answer stored, the trunk reads invalidated; a failure is one error toast. */
async function trunkWrite(call: () => PromiseLike<ApiEnvelope<ServiceTrunk>>, failure: string, after?: (trunk: ServiceTrunk | null) => Promise<unknown>): Promise<ServiceTrunk | { id: null } | null> {
  try {
    const answer = await call();
    const trunk = answer.data ?? null;
    if (!answer.success || (!after && !trunk)) throw new Error("");
    if (after) await after(trunk);
    else await upsertByoTrunk(trunk!);
    void queryClient.invalidateQueries({ queryKey: trunkKeys.all, refetchType: "none" });
    return trunk ?? { id: null };
  } catch (e) {
    toastError(apiErrorMessage(e) || failure);
    return null;
  }
}

export interface NewTrunk {
  name: string;
  host: string;
  authKind: "ip" | "digest";
  username: string;
  password: string;
  useSrtp: boolean;
}

export function addTrunk(t: NewTrunk) {
  const digest = t.authKind === "digest";
  return trunkWrite(
    () =>
      createByoTrunk<ServiceTrunk>({
        name: t.name.trim(),
        termination_host: t.host.trim(),
        auth_kind: t.authKind,
        auth_username: digest ? t.username.trim() : null,
        // A password is the carrier's exact secret: edge spaces are part of it.
        ...(digest ? { auth_password: t.password } : {}),
        use_srtp: t.useSrtp,
      }),
    "Could not add the trunk.",
  );
}

export const switchTrunk = (id: string, active: boolean) => trunkWrite(() => setByoTrunkActive<ServiceTrunk>(id, { active }), "Could not update the trunk.");

export const changeTrunkPassword = (id: string, username: string, password: string) =>
  trunkWrite(() => setByoTrunkCredentials<ServiceTrunk>(id, { auth_username: username, auth_password: password }), "Could not save the credentials.");

export const registerAgain = (id: string) => trunkWrite(() => retryByoTrunk<ServiceTrunk>(id), "Could not register again.");

export const removeTrunk = (id: string) =>
  trunkWrite(() => deleteByoTrunk<ServiceTrunk>(id), "Could not remove the trunk.", async () => {
    await deleteByoTrunksBatch([id]);
  });

export const addNumbersToTrunk = (id: string, numbers: string[]) => trunkWrite(() => addTrunkNumbers<ServiceTrunk>(id, { numbers }), "Could not add the numbers.");

export const releaseNumber = (trunkId: string, numberId: string) =>
  trunkWrite(() => releaseTrunkNumber<ServiceTrunk>(trunkId, numberId), "Could not release the number.", async (trunk) => {
    if (trunk) await upsertByoTrunk(trunk);
    await deleteByoTrunkNumbersBatch([numberId]);
  });
