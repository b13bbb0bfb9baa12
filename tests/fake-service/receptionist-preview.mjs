// The stand-in's receptionist preview calls: no media leg, the audio as
// 40 ms frames of 16-bit PCM on the call socket. It rings, connects, says it
// is ready with its sample rate, then streams a tone with a transcript that
// arrives word by word; when the caller's frames turn loud it clears the
// playback it sent and stays quiet a moment, as the real receptionist stops
// talking when interrupted.
// It records the draft it was started with and what the page sent.

export const PREVIEW_SCRIPT_KEYS = ["readyAfterMs", "readyTwice", "sampleRate", "badFrames", "endWithoutPreviewEnded", "endAfterMs", "toneHz", "lines", "ringMs", "interrupts"];
const FRAME_MS = 40;
const RING_MS = 150;
/** How long the receptionist stays quiet after the caller interrupts it. */
export const INTERRUPT_PAUSE_MS = 600;
const CONNECT_MS = 150;
const DEFAULT_LINES = ["Hi, thanks for calling.", "How can I help you today?"];

/** One frame of a sine tone as base64 16-bit little-endian samples. */
export function toneFrame(rate, hz, index, amplitude = 0.3) {
  const n = Math.round((rate * FRAME_MS) / 1000);
  const bytes = Buffer.alloc(n * 2);
  for (let i = 0; i < n; i++) {
    const t = (index * n + i) / rate;
    bytes.writeInt16LE(Math.round(amplitude * 32767 * Math.sin(2 * Math.PI * hz * t)), i * 2);
  }
  return bytes.toString("base64");
}

/** Peak of a received frame's samples (0..1), or null when it is not 16-bit PCM. */
export function framePeak(audio) {
  if (typeof audio !== "string" || !/^[A-Za-z0-9+/]*={0,2}$/.test(audio)) return null;
  const bytes = Buffer.from(audio, "base64");
  if (bytes.length % 2 !== 0) return null;
  let peak = 0;
  for (let i = 0; i < bytes.length; i += 2) peak = Math.max(peak, Math.abs(bytes.readInt16LE(i)) / 32768);
  return peak;
}

/**
 * @param {{ send: (call: any, message: any) => void, later: (call: any, fn: () => void, ms: number) => void, finish: (call: any, by: string) => void }} ops
 */
export function createPreviewRunner(ops) {
  const previews = [];

  function begin(call, startFrame) {
    const script = call.script.preview ?? {};
    const rate = script.sampleRate ?? 16000;
    const record = {
      runner_id: call.runnerId,
      phone_number_id: startFrame.phone_number_id ?? null,
      opening: startFrame.opening ?? null,
      draft: startFrame.draft ?? null,
      sample_rate: rate,
      received: 0,
      sizes: new Set(),
      loud: 0,
      bad: 0,
      sent: 0,
      clears: 0,
      ended: false,
    };
    previews.push(record);
    call.preview = { record, script, rate, index: 0, speaking: false, quietUntil: 0 };
    ops.send(call, { type: "call_state_changed", state: "ringing" });
    ops.later(call, () => connected(call), (script.ringMs ?? RING_MS) + CONNECT_MS);
  }

  function connected(call) {
    if (call.endedBy) return;
    call.state = "connected";
    ops.send(call, { type: "call_state_changed", state: "connected" });
    const { script, rate } = call.preview;
    const ready = () => {
      ops.send(call, { type: "receptionist_preview_ready", sample_rate: rate });
      if (script.readyTwice) ops.send(call, { type: "receptionist_preview_ready", sample_rate: rate });
    };
    if (script.readyAfterMs) {
      // Frames first: the page must keep them until its audio opens.
      stream(call);
      ops.later(call, ready, script.readyAfterMs);
    } else {
      ready();
      stream(call);
    }
    if (script.endAfterMs) ops.later(call, () => end(call), script.endAfterMs);
  }

  function stream(call) {
    const p = call.preview;
    const lines = p.script.lines ?? DEFAULT_LINES;
    for (const bad of p.script.badFrames ?? []) ops.send(call, { type: "receptionist_preview_audio", audio: bad });
    let turn = 0;
    let word = 0;
    const tick = () => {
      if (call.endedBy) return;
      if (Date.now() < p.quietUntil) return ops.later(call, tick, FRAME_MS);
      ops.send(call, { type: "receptionist_preview_audio", audio: toneFrame(p.rate, p.script.toneHz ?? 440, p.index++) });
      p.record.sent += 1;
      // A word every fifth frame, the line completed after its last word.
      if (p.index % 5 === 0 && turn < lines.length) {
        const words = lines[turn].split(" ");
        if (word < words.length) {
          ops.send(call, { type: "receptionist_preview_transcript", turn: `t${turn}`, speaker: "receptionist", text: (word === 0 ? "" : " ") + words[word], at_seconds: (p.index * FRAME_MS) / 1000, complete: false });
          word += 1;
        } else {
          ops.send(call, { type: "receptionist_preview_transcript", turn: `t${turn}`, speaker: "receptionist", text: lines[turn], at_seconds: (p.index * FRAME_MS) / 1000, complete: true });
          turn += 1;
          word = 0;
        }
      }
      ops.later(call, tick, FRAME_MS);
    };
    tick();
  }

  /** A frame the page sent: counted, and loud speech after quiet interrupts the receptionist. */
  function frame(call, message) {
    const p = call?.preview;
    if (!p || call.endedBy) return;
    const peak = framePeak(message.audio);
    p.record.received += 1;
    if (peak === null) {
      p.record.bad += 1;
      return;
    }
    p.record.sizes.add(Buffer.from(message.audio, "base64").length);
    const loud = peak > 0.05;
    if (loud) p.record.loud += 1;
    if (loud && !p.speaking && p.script.interrupts !== false) interrupt(call);
    p.speaking = loud;
  }

  /** The receptionist stops mid-sentence: its queued playback is cleared and it waits a moment. */
  function interrupt(call) {
    const p = call?.preview;
    if (!p || call.endedBy) return;
    p.record.clears += 1;
    p.quietUntil = Date.now() + INTERRUPT_PAUSE_MS;
    ops.send(call, { type: "receptionist_preview_audio_clear" });
  }

  function end(call, by = "backend") {
    if (call.endedBy || !call.preview) return;
    call.preview.record.ended = true;
    if (!call.preview.script.endWithoutPreviewEnded) ops.send(call, { type: "receptionist_preview_ended" });
    ops.send(call, { type: "call_ended" });
    ops.finish(call, by);
  }

  return {
    begin,
    frame,
    /** The page's end_call: the preview says it ended, then the call does. */
    endCall: (call) => end(call, "page"),
    interrupt,
    describe: () => previews.map((r) => ({ ...r, sizes: [...r.sizes] })),
    reset: () => void (previews.length = 0),
  };
}
