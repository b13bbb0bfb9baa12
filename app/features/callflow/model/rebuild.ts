// A canvas for a flow published without one (by an older client or the
// service itself): the service's nodes read back and laid out in columns, one
// per step from Incoming call.
import { branchesOf, readBack } from "./catalogue";
import { isFields, textOf } from "./fields";
import { NEXT, NODE_TYPE, START_ID, startNode, type FlowEdge, type FlowNode, type StepData } from "./stepData";

export const COLUMN_WIDTH = 320;
export const ROW_HEIGHT = 130;

/** What the local sound library knows of a sound. */
export interface LocalSound {
  name: string | null;
  url: string | null;
  duration: number | null;
  /** Saved in the Sound Store. */
  saved: boolean;
}

export type FindSound = (soundId: string) => Promise<LocalSound | null>;

interface ReadNode {
  id: string;
  data: StepData;
  branches: Record<string, string>;
}

const rowY = (i: number, count: number) => (i - (count - 1) / 2) * ROW_HEIGHT;

/**
 * Node types this client does not know are dropped, and so is a flow whose
 * root is not among the nodes (null). Levels come from a breadth-first walk
 * from the root in branch order, each node once; nodes the walk misses stand
 * in one more column after the last.
 */
export async function rebuildFromNodes(rootId: string, serviceNodes: unknown, findSound: FindSound): Promise<{ nodes: FlowNode[]; edges: FlowEdge[] } | null> {
  const read = new Map<string, ReadNode>();
  for (const entry of Array.isArray(serviceNodes) ? serviceNodes : []) {
    if (!isFields(entry)) continue;
    const id = textOf(entry.id);
    if (!id || id === START_ID || read.has(id)) continue;
    const back = readBack(entry.node_type, entry.config);
    if (back) read.set(id, { id, ...back });
  }
  if (!read.has(rootId)) return null;

  const columns: string[][] = [[rootId]];
  const placed = new Set([rootId]);
  for (let level = 0; level < columns.length; level++) {
    const next: string[] = [];
    for (const id of columns[level]!) {
      const node = read.get(id)!;
      for (const { key } of branchesOf(node.data)) {
        const to = node.branches[key];
        if (to !== undefined && read.has(to) && !placed.has(to)) {
          placed.add(to);
          next.push(to);
        }
      }
    }
    if (next.length > 0) columns.push(next);
  }
  const unreached = [...read.keys()].filter((id) => !placed.has(id));
  if (unreached.length > 0) columns.push(unreached);

  const positions = new Map<string, { x: number; y: number }>();
  columns.forEach((ids, level) => ids.forEach((id, i) => positions.set(id, { x: (level + 1) * COLUMN_WIDTH, y: rowY(i, ids.length) })));

  const nodes: FlowNode[] = [startNode()];
  const edges: FlowEdge[] = [{ id: `${START_ID}-${NEXT}-${rootId}`, source: START_ID, target: rootId }];
  for (const node of read.values()) {
    nodes.push({ id: node.id, type: NODE_TYPE, position: positions.get(node.id)!, data: await withSound(node.data, findSound) });
    for (const { key } of branchesOf(node.data)) {
      const to = node.branches[key];
      if (to === undefined || !read.has(to)) continue;
      const edge: FlowEdge = { id: `${node.id}-${key}-${to}`, source: node.id, target: to };
      if (key !== NEXT) edge.sourceHandle = key;
      edges.push(edge);
    }
  }
  return { nodes, edges };
}

/** The sound's name, address and length from the local library; a sound it does not hold leaves the data as it is. */
async function withSound(data: StepData, findSound: FindSound): Promise<StepData> {
  const soundId = textOf(data.soundId);
  if (!soundId) return data;
  const sound = await findSound(soundId).catch(() => null);
  if (!sound) return data;
  const out: StepData = { ...data, soundName: sound.name, soundUrl: sound.url, soundDuration: sound.duration ?? null };
  if (data.kind === "play" && sound.saved) out.playSource = "sound_store";
  return out;
}
