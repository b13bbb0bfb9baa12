import { useMemo } from "react";
import { useQuery } from "@tanstack/react-query";
import { createTableStore, useTableStore, type Sound } from "../db";
import { soundsTable } from "../db/schema/callsAndSounds";
import { syncTeamSounds } from "./soundSync";
import { librarySounds, teamSoundFromRow, type TeamSound } from "./teamSound";

export const soundKeys = {
  all: ["sounds"] as const,
  sync: ["sounds", "sync"] as const,
};

const soundsStore = createTableStore<Sound>(soundsTable.name, soundsTable.columns.map((c) => c.name));

/** Every stored team sound, library or not (a step's generated clip is not in the library). */
export function useAllTeamSounds(): { sounds: TeamSound[]; loaded: boolean } {
  const { records, loaded } = useTableStore(soundsStore);
  const sounds = useMemo(() => records.map(teamSoundFromRow), [records]);
  return { sounds, loaded };
}

/** The library, read from the local table while the service's list is read into it. */
export function useSounds(): { sounds: TeamSound[]; isLoading: boolean } {
  const sync = useQuery({
    queryKey: soundKeys.sync,
    queryFn: () => syncTeamSounds(),
    refetchOnWindowFocus: false,
    retry: false,
  });
  const { sounds: all, loaded } = useAllTeamSounds();
  const sounds = useMemo(() => librarySounds(all), [all]);
  return { sounds, isLoading: sync.isFetching && (!loaded || sounds.length === 0) };
}
