// One clip's player: an audio element per address, its state, and the
// page-wide slot so only one clip plays at a time.
import { useCallback, useEffect, useRef, useState } from "react";
import { clipSlot } from "./clipSlot";
import { clampRatio } from "./waveform";

export const RATES = [1, 1.5, 2] as const;
export type Rate = (typeof RATES)[number];

export interface AudioClip {
  playing: boolean;
  currentTime: number;
  duration: number;
  rate: Rate;
  progress: number;
  toggle(): void;
  seek(ratio: number): void;
  seekToSeconds(seconds: number): void;
  cycleRate(): void;
}

export function nextRate(rate: Rate): Rate {
  return rate === 1 ? 1.5 : rate === 1.5 ? 2 : 1;
}

/** The clip at `url` whose length is known to be `knownDuration` seconds until the media says otherwise. */
export function useAudioClip(url: string | null | undefined, knownDuration = 0): AudioClip {
  const [playing, setPlaying] = useState(false);
  const [currentTime, setCurrentTime] = useState(0);
  const [mediaDuration, setMediaDuration] = useState<number | null>(null);
  const [rate, setRate] = useState<Rate>(1);
  const rateRef = useRef<Rate>(1);
  const elementRef = useRef<HTMLAudioElement | null>(null);

  useEffect(() => {
    setPlaying(false);
    setCurrentTime(0);
    setMediaDuration(null);
    if (!url) return;
    const element = document.createElement("audio");
    element.preload = "none";
    element.src = url;
    element.playbackRate = rateRef.current;
    elementRef.current = element;
    let frame = 0;
    const tick = () => {
      setCurrentTime(element.currentTime);
      // A clip that stopped without a "pause" (a file that failed to load) ends its loop here.
      frame = element.paused || element.error ? 0 : requestAnimationFrame(tick);
    };
    const onPlay = () => {
      setPlaying(true);
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(tick);
    };
    const onPause = () => {
      setPlaying(false);
      cancelAnimationFrame(frame);
      setCurrentTime(element.currentTime);
      clipSlot.release(element);
    };
    const onTime = () => setCurrentTime(element.currentTime);
    const onMeta = () => {
      if (Number.isFinite(element.duration) && element.duration > 0) setMediaDuration(element.duration);
    };
    // A file that fails to load never says "pause": stop the loop and give the slot back.
    const onError = () => {
      cancelAnimationFrame(frame);
      frame = 0;
      setPlaying(false);
      clipSlot.release(element);
    };
    const onEnded = () => {
      cancelAnimationFrame(frame);
      element.currentTime = 0;
      setPlaying(false);
      setCurrentTime(0);
      clipSlot.release(element);
    };
    element.addEventListener("play", onPlay);
    element.addEventListener("pause", onPause);
    element.addEventListener("timeupdate", onTime);
    element.addEventListener("loadedmetadata", onMeta);
    element.addEventListener("durationchange", onMeta);
    element.addEventListener("ended", onEnded);
    element.addEventListener("error", onError);
    return () => {
      cancelAnimationFrame(frame);
      element.removeEventListener("play", onPlay);
      element.removeEventListener("pause", onPause);
      element.removeEventListener("timeupdate", onTime);
      element.removeEventListener("loadedmetadata", onMeta);
      element.removeEventListener("durationchange", onMeta);
      element.removeEventListener("ended", onEnded);
      element.removeEventListener("error", onError);
      element.pause();
      // A clip that goes away gives the page's slot back, so the next clip does not pause a dead one.
      clipSlot.release(element);
      element.removeAttribute("src");
      if (elementRef.current === element) elementRef.current = null;
    };
  }, [url]);

  const duration = mediaDuration ?? (Number.isFinite(knownDuration) && knownDuration > 0 ? knownDuration : 0);

  const toggle = useCallback(() => {
    const element = elementRef.current;
    if (!element) return;
    // After a failed load the element still reads as not paused and would never fetch again: start it over.
    if (element.error) element.load();
    if (!element.paused) {
      element.pause();
      clipSlot.release(element);
      return;
    }
    clipSlot.take(element);
    let started: Promise<void> | undefined;
    try {
      started = element.play();
    } catch {
      started = Promise.reject(new Error("play refused"));
    }
    // A refused play (no gesture, no source) leaves the clip paused and the slot free.
    started?.catch(() => {
      clipSlot.release(element);
      setPlaying(false);
    });
  }, []);

  const seekToSeconds = useCallback((seconds: number) => {
    const element = elementRef.current;
    if (!element || !Number.isFinite(seconds) || seconds < 0) return;
    element.currentTime = seconds;
    setCurrentTime(seconds);
  }, []);

  const seek = useCallback(
    (ratio: number) => {
      if (duration <= 0) return;
      seekToSeconds(clampRatio(ratio) * duration);
    },
    [duration, seekToSeconds],
  );

  const cycleRate = useCallback(() => {
    const next = nextRate(rateRef.current);
    rateRef.current = next;
    setRate(next);
    if (elementRef.current) elementRef.current.playbackRate = next;
  }, []);

  const progress = duration > 0 ? Math.min(1, currentTime / duration) : 0;
  return { playing, currentTime, duration, rate, progress, toggle, seek, seekToSeconds, cycleRate };
}
