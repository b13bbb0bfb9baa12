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

/** Median, 90th percentile and range of the samples in ms; null for none. */
export function summary(samples) {
  if (samples.length === 0) return null;
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { rings: samples.length, medianMs: Math.round(at(0.5)), p90Ms: Math.round(at(0.9)), minMs: Math.round(sorted[0]), maxMs: Math.round(sorted.at(-1)) };
}
