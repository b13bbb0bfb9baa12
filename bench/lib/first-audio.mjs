// Accept → first remote audio in a page, as the call benchmarks time it:
// page functions to evaluate (install the watch on the call's audio element,
// then click Accept) and the summary of the samples.

/**
 * Installed in the page before Accept: the time from the click to the first
 * 5 ms poll in which the call's audio element carries sound, in
 * `window.__firstAudioMs`.
 */
export const ARM_STREAM_WATCH = () =>
  new Promise((resolve) => {
    const w = window;
    w.__firstAudioMs = null;
    const audio = new AudioContext();
    let analyser = null;
    let watched = null;
    const wave = new Float32Array(1024);
    const timer = setInterval(() => {
      const element = document.querySelector("audio[data-call-audio]");
      const stream = element?.srcObject ?? null;
      if (stream && stream !== watched) {
        watched = stream;
        analyser = audio.createAnalyser();
        analyser.fftSize = 1024;
        audio.createMediaStreamSource(stream).connect(analyser);
      }
      if (!analyser || w.__clickedAt === undefined) return;
      analyser.getFloatTimeDomainData(wave);
      let sum = 0;
      for (const v of wave) sum += v * v;
      if (Math.sqrt(sum / wave.length) > 0.02) {
        w.__firstAudioMs = performance.now() - w.__clickedAt;
        clearInterval(timer);
        void audio.close();
      }
    }, 5);
    void audio.resume().then(() => resolve(undefined));
  });

/** Clicks the page's Accept and notes when, for the watch. */
export const CLICK_ACCEPT = () => {
  const button = [...document.querySelectorAll("button")].find((b) => b.textContent === "Accept");
  window.__clickedAt = performance.now();
  button.click();
};

/**
 * Median, 90th percentile and range of the samples in ms; null for none.
 * The median of an even count is the mean of the middle two; the 90th
 * percentile is the nearest rank (of 10 samples the 9th, not the largest).
 * The samples follow in the order they were taken (the first ring first).
 */
export function summary(samples) {
  if (samples.length === 0) return null;
  const sorted = [...samples].sort((a, b) => a - b);
  const n = sorted.length;
  const median = n % 2 === 1 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  const p90 = sorted[Math.max(0, Math.ceil(0.9 * n) - 1)];
  return { rings: n, medianMs: Math.round(median), p90Ms: Math.round(p90), minMs: Math.round(sorted[0]), maxMs: Math.round(sorted.at(-1)), samplesMs: samples.map(Math.round) };
}
