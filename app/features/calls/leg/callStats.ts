// Reading a peer connection's statistics: the candidate path in use and
// one sample of call quality.

type Stat = Record<string, unknown> & { type: string; id: string };

function entries(report: RTCStatsReport | Map<string, unknown>): Stat[] {
  const out: Stat[] = [];
  (report as Map<string, unknown>).forEach((value) => out.push(value as Stat));
  return out;
}

function byId(all: Stat[], id: unknown): Stat | undefined {
  return typeof id === "string" ? all.find((s) => s.id === id) : undefined;
}

function selectedPair(all: Stat[]): Stat | undefined {
  return all.find((s) => s.type === "candidate-pair" && (s.state === "succeeded" || s.nominated === true));
}

export function routeOf(local: string, remote: string): string {
  if (local === "relay" || remote === "relay") return "turn-relay";
  if (local === "srflx" || remote === "srflx") return "stun-reflexive";
  if (local === "host" && remote === "host") return "direct";
  return `${local}/${remote}`;
}

export interface PathInUse {
  local: string;
  remote: string;
  route: string;
}

export function pathInUse(report: RTCStatsReport | Map<string, unknown>): PathInUse | null {
  const all = entries(report);
  const pair = selectedPair(all);
  if (!pair) return null;
  const local = String(byId(all, pair.localCandidateId)?.candidateType ?? "unknown");
  const remote = String(byId(all, pair.remoteCandidateId)?.candidateType ?? "unknown");
  return { local, remote, route: routeOf(local, remote) };
}

export interface QualitySample {
  at: number;
  bytesSent: number;
  bytesReceived: number;
  packetsReceived: number;
  playedSamples: number | undefined;
}

const num = (value: unknown): number | undefined => (typeof value === "number" && Number.isFinite(value) ? value : undefined);

const isAudio = (s: Stat) => s.kind === "audio" || s.mediaType === "audio";

/** One "call quality" reading and the sample the next reading compares with. */
export function readQuality(
  report: RTCStatsReport | Map<string, unknown>,
  at: number,
  previous: QualitySample | null,
): { fields: Record<string, unknown>; sample: QualitySample } {
  const all = entries(report);
  const inbound = all.find((s) => s.type === "inbound-rtp" && isAudio(s));
  const outbound = all.find((s) => s.type === "outbound-rtp" && isAudio(s));
  const remoteInbound = all.find((s) => s.type === "remote-inbound-rtp" && isAudio(s));
  const source = all.find((s) => s.type === "media-source" && isAudio(s));
  const codec = byId(all, inbound?.codecId) ?? byId(all, outbound?.codecId);
  const pair = selectedPair(all);

  const sample: QualitySample = {
    at,
    bytesSent: num(outbound?.bytesSent) ?? 0,
    bytesReceived: num(inbound?.bytesReceived) ?? 0,
    packetsReceived: num(inbound?.packetsReceived) ?? 0,
    playedSamples: num(inbound?.totalSamplesReceived),
  };
  const lost = num(inbound?.packetsLost) ?? 0;
  const received = sample.packetsReceived;
  const rtt = num(remoteInbound?.roundTripTime) ?? num(pair?.currentRoundTripTime);
  const fields: Record<string, unknown> = {
    jitterMs: num(inbound?.jitter) !== undefined ? Math.round(num(inbound?.jitter)! * 1000) : undefined,
    packetsLost: lost,
    packetsReceived: received,
    packetsSent: num(outbound?.packetsSent),
    packetLossPct: received + lost > 0 ? Math.round((lost / (received + lost)) * 10_000) / 100 : undefined,
    roundTripTimeMs: rtt !== undefined ? Math.round(rtt * 1000) : undefined,
    audioLevel: num(inbound?.audioLevel),
    micLevel: num(source?.audioLevel),
    totalSamplesReceived: sample.playedSamples,
    concealedSamples: num(inbound?.concealedSamples),
    codec: typeof codec?.mimeType === "string" ? codec.mimeType : undefined,
  };
  if (previous) {
    const seconds = (at - previous.at) / 1000;
    if (seconds > 0) {
      fields.sendBitrateKbps = Math.round(((sample.bytesSent - previous.bytesSent) * 8) / seconds / 1000);
      fields.recvBitrateKbps = Math.round(((sample.bytesReceived - previous.bytesReceived) * 8) / seconds / 1000);
    }
  }
  return { fields, sample };
}

/** Packets keep arriving (50 or more since the last sample) but nothing more was played. */
export function isStalled(previous: QualitySample | null, sample: QualitySample): boolean {
  if (!previous || previous.playedSamples === undefined || sample.playedSamples === undefined) return false;
  return sample.packetsReceived - previous.packetsReceived >= 50 && sample.playedSamples === previous.playedSamples;
}
