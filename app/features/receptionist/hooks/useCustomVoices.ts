import { useMemo, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { createCustomVoice, deleteCustomVoice, getCustomVoiceSample, renameCustomVoice } from "../../../lib/api";
import * as toasts from "../../../ui/foundations/toastStore";
import { createVoiceWrites } from "./customVoices";

export function useCustomVoices() {
  const client = useQueryClient();
  const [busy, setBusy] = useState({ upload: false, rename: false, delete: false });
  const writes = useMemo(
    () =>
      createVoiceWrites(
        {
          create: (body) => createCustomVoice(body),
          rename: (id, body) => renameCustomVoice(id, body),
          remove: (id) => deleteCustomVoice(id),
          sample: (id) => getCustomVoiceSample(id),
          changed: () => void client.invalidateQueries({ queryKey: ["ai-receptionist"] }),
          toast: toasts,
        },
        (kind, on) => setBusy((b) => ({ ...b, [kind]: on })),
      ),
    [client],
  );
  return { ...writes, busy };
}
