import { useCallback, useEffect, useRef, useState } from "react";

export interface PreviewPlayer {
  playingId: string | null;
  play(id: string, url: string | null | undefined): void;
  stop(): void;
}

export type CreateAudio = (url: string) => HTMLAudioElement;
const browserAudio: CreateAudio = (url) => new Audio(url);

/** One sound at a time: a second play stops the first; playing the same id again stops it. Leaving the screen pauses. */
export function usePreviewPlayer(createAudio: CreateAudio = browserAudio): PreviewPlayer {
  const [playingId, setPlayingId] = useState<string | null>(null);
  const current = useRef<{ id: string; audio: HTMLAudioElement } | null>(null);
  const create = useRef(createAudio);
  create.current = createAudio;

  const stop = useCallback(() => {
    current.current?.audio.pause();
    current.current = null;
    setPlayingId(null);
  }, []);

  const play = useCallback((id: string, url: string | null | undefined) => {
    if (!url) return;
    if (current.current?.id === id) {
      current.current.audio.pause();
      current.current = null;
      setPlayingId(null);
      return;
    }
    current.current?.audio.pause();
    const audio = create.current(url);
    const entry = { id, audio };
    current.current = entry;
    setPlayingId(id);
    const clear = () => {
      if (current.current !== entry) return;
      current.current = null;
      setPlayingId(null);
    };
    audio.addEventListener("ended", clear);
    audio.addEventListener("error", clear);
    void Promise.resolve(audio.play()).catch(clear);
  }, []);

  useEffect(() => () => current.current?.audio.pause(), []);
  return { playingId, play, stop };
}
