// The summaries' team data for the open number, from the local database and
// the number's receptionist voices.
import { useMemo } from "react";
import { Q } from "@nozbe/watermelondb";
import { database, useObservableRecords, type AiReceptionist } from "../../../lib/db";
import { ringTargetDisplay, useBusinessHours, useTeamDirectory, useTimezones } from "../../../lib/numbers";
import { distributionLabel, useCallQueues } from "../../../lib/queues";
import { useAllTeamSounds, useGreetings, useReceptionistVoices } from "../../../lib/sounds";
import { weekFromService } from "../../../lib/schedule/weeklyHours";
import { numberZoneIdentifier } from "../stepSettings/rules/timezone";
import type { FlowSummaryContext } from "../summary";

function useReceptionistVoiceId(numberId: string): string | null {
  const { records } = useObservableRecords(numberId ? `cf-receptionist:${numberId}` : null, () =>
    database.get<AiReceptionist>("ai_receptionists").query(Q.where("phone_number_id", numberId), Q.take(1)).observeWithColumns(["voice_id"]),
  );
  return records[0]?.voiceId || null;
}

export function useFlowSummaryContext(numberId: string, enabled: boolean): FlowSummaryContext | null {
  const directory = useTeamDirectory();
  const { queues } = useCallQueues();
  const { greetings } = useGreetings();
  const { sounds } = useAllTeamSounds();
  const { voices } = useReceptionistVoices(numberId);
  const { hours } = useBusinessHours(enabled ? numberId : "");
  const { zones } = useTimezones();
  const receptionistVoiceId = useReceptionistVoiceId(numberId);

  return useMemo(() => {
    if (!enabled) return null;
    const soundById = new Map(sounds.map((s) => [s.id, s]));
    const voiceById = new Map(voices.map((v) => [v.id, v.name]));
    return {
      target: (t) => ringTargetDisplay(t, directory),
      queue(id) {
        const q = queues.find((x) => x.id === id);
        if (!q) return null;
        const members = q.memberUserIds.map((uid) => {
          const m = directory.member(uid);
          return { key: uid, name: m?.name ?? null, email: m?.email ?? null, photoUrl: m?.photoUrl ?? null };
        });
        return { name: q.name, members, distributionLabel: distributionLabel(q.distribution) };
      },
      greeting(id) {
        const g = greetings.find((x) => x.id === id);
        if (!g) return null;
        const sound = g.greetingSoundId ? soundById.get(g.greetingSoundId) : undefined;
        return { name: g.name, soundName: sound?.name ?? null, duration: sound?.duration ?? null };
      },
      voiceName: (id) => (id ? (voiceById.get(id) ?? null) : null),
      receptionistVoice: receptionistVoiceId ? (voiceById.get(receptionistVoiceId) ?? null) : null,
      businessHours: hours ? { week: weekFromService(hours.days), timezone: numberZoneIdentifier(zones, hours.timezone.id) } : null,
      soundName: (id) => soundById.get(id)?.name ?? null,
    };
  }, [enabled, directory, queues, greetings, sounds, voices, hours, zones, receptionistVoiceId]);
}
