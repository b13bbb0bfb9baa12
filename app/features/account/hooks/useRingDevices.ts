// Which of the user's devices ring: the devices from the sessions, the
// disabled client types from the profile, and switching one.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useMemo, useState } from "react";
import { usersHandler } from "../../../lib/api";
import { updateProfile, type ProfileFields } from "../../../lib/profile";
import { disabledTypesOf, ringDevices, switchedList, type RingDevice } from "../model/ringDevices";
import { useCurrentSessionId, useSessions } from "./useSessions";

export const ringDisabledKey = ["user", "ringDisabledClientTypes"] as const;

export interface RingNotify {
  success(message: string): void;
  error(message: string): void;
}

type Send = (fields: ProfileFields) => ReturnType<typeof updateProfile>;

export function useRingDevices(notify: RingNotify, send: Send = (f) => updateProfile(f)) {
  const client = useQueryClient();
  const { sessions } = useSessions();
  const currentId = useCurrentSessionId();
  const devices = useMemo(() => ringDevices(sessions, currentId), [sessions, currentId]);
  const query = useQuery({
    queryKey: ringDisabledKey,
    queryFn: async () => disabledTypesOf((await usersHandler()).data),
    refetchOnWindowFocus: false,
  });
  const disabled = query.data ?? [];
  const [busy, setBusy] = useState(false);

  const setRinging = async (device: RingDevice, on: boolean) => {
    if (busy) return;
    const before = client.getQueryData<string[]>(ringDisabledKey) ?? [];
    const next = switchedList(before, device.clientType, on);
    client.setQueryData(ringDisabledKey, next);
    setBusy(true);
    try {
      const result = await send({ ring_disabled_client_types: next });
      if (result.success) {
        const reply = result.response?.data;
        const replied = reply && typeof reply === "object" && "ring_disabled_client_types" in reply ? disabledTypesOf(reply) : next;
        client.setQueryData(ringDisabledKey, replied);
        notify.success(on ? `${device.label} will ring for calls` : `${device.label} will stay quiet for calls`);
      } else {
        client.setQueryData(ringDisabledKey, before);
        notify.error(result.error);
      }
    } finally {
      setBusy(false);
    }
  };

  return { devices, disabled, busy, setRinging };
}
