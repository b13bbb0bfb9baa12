import { describe, expect, it } from "vitest";
import { rebuildFromNodes, type LocalSound } from "./rebuild";

const none = async () => null;
const n = (id: string, node_type: string, config: Record<string, unknown> = {}) => ({ id, node_type, config });
const at = (nodes: Array<{ id: string; position: { x: number; y: number } }>) => Object.fromEntries(nodes.map((x) => [x.id, [x.position.x, x.position.y]]));

describe("rebuilding a canvas from the service's nodes", () => {
  it("lays out levels of 1, 2 and 3 in columns 320 apart, rows 130 apart, centred", async () => {
    const rebuilt = await rebuildFromNodes(
      "root",
      [
        n("root", "business_hours", { source: "configured", open_node_id: "a", closed_node_id: "b" }),
        n("a", "ring", { targets: [], no_answer_node_id: "c" }),
        n("b", "dial_by_extension", { prompt_sound_id: "s", no_match_node_id: "d", no_answer_node_id: "e" }),
        n("c", "voicemail"),
        n("d", "end_call"),
        n("e", "end_call"),
      ],
      none,
    );
    expect(at(rebuilt!.nodes)).toEqual({ start: [0, 0], root: [320, 0], a: [640, -65], b: [640, 65], c: [960, -130], d: [960, 0], e: [960, 130] });
    expect(rebuilt!.nodes[0]).toMatchObject({ id: "start", data: { kind: "start" }, deletable: false });
    expect(rebuilt!.edges).toEqual([
      { id: "start-next-root", source: "start", target: "root" },
      { id: "root-open-a", source: "root", target: "a", sourceHandle: "open" },
      { id: "root-closed-b", source: "root", target: "b", sourceHandle: "closed" },
      { id: "a-no_answer-c", source: "a", target: "c", sourceHandle: "no_answer" },
      { id: "b-no_match-d", source: "b", target: "d", sourceHandle: "no_match" },
      { id: "b-no_answer-e", source: "b", target: "e", sourceHandle: "no_answer" },
    ]);
  });

  it("lists menu keys in keypad order, # after 0, and visits each node once", async () => {
    const rebuilt = await rebuildFromNodes(
      "m",
      [
        n("m", "dtmf_router", { prompt_sound_id: "s", mappings: { "#": "c", "0": "b", "1": "a", "3": "a", x: "b" } }),
        n("a", "play_audio", { sound_id: "s", next_node_id: "m" }),
        n("b", "end_call"),
        n("c", "end_call"),
      ],
      none,
    );
    const menu = rebuilt!.nodes.find((x) => x.id === "m")!;
    expect(menu.data.keys).toEqual([
      { digit: "1", label: "Option 1" },
      { digit: "3", label: "Option 3" },
      { digit: "0", label: "Option 0" },
      { digit: "#", label: "Option #" },
    ]);
    expect(at(rebuilt!.nodes)).toEqual({ start: [0, 0], m: [320, 0], a: [640, -130], b: [640, 0], c: [640, 130] });
    // The play step's way back to the menu is an edge without a handle.
    expect(rebuilt!.edges.map((e) => e.id)).toEqual(["start-next-m", "m-1-a", "m-3-a", "m-0-b", "m-#-c", "a-next-m"]);
  });

  it("drops node types it does not hold and puts unreached steps in one more column", async () => {
    const rebuilt = await rebuildFromNodes(
      "r",
      [n("r", "ring", { targets: [], no_answer_node_id: "v" }), n("s", "post_call_survey", { next_node_id: "v" }), n("v", "voicemail"), n("o1", "end_call"), n("o2", "send_sms", { body: "Hi" })],
      none,
    );
    expect(at(rebuilt!.nodes)).toEqual({ start: [0, 0], r: [320, 0], v: [640, 0], o1: [960, -65], o2: [960, 65] });
    expect(rebuilt!.edges.map((e) => e.id)).toEqual(["start-next-r", "r-no_answer-v"]);
  });

  it.each([
    ["a root the list does not hold", "gone", [n("a", "end_call")]],
    ["a root of an unknown type", "s", [n("s", "post_call_survey")]],
    ["no list at all", "a", null],
  ])("gives no canvas for %s", async (_name, root, nodes) => {
    expect(await rebuildFromNodes(root, nodes, none)).toBeNull();
  });

  it("gives a last agent separate exits only when they lead apart", async () => {
    const rebuilt = await rebuildFromNodes(
      "a1",
      [n("a1", "last_agent", { no_agent_node_id: "v", no_answer_node_id: "v" }), n("a2", "last_agent", { no_agent_node_id: "v", no_answer_node_id: "e" }), n("v", "voicemail"), n("e", "end_call")],
      none,
    );
    const data = (id: string) => rebuilt!.nodes.find((x) => x.id === id)!.data;
    expect(data("a1").separateExits).toBe(false);
    expect(data("a2").separateExits).toBe(true);
    expect(rebuilt!.edges.filter((e) => e.source === "a1").map((e) => e.sourceHandle)).toEqual(["no_answer"]);
    expect(rebuilt!.edges.filter((e) => e.source === "a2").map((e) => e.sourceHandle)).toEqual(["no_agent", "no_answer"]);
  });

  it("adds the sound's name, address and length from the local library; a Sound Store clip marks a play step", async () => {
    const library: Record<string, LocalSound> = {
      snd_store: { name: "Main greeting", url: "http://x/clip?id=snd_store", duration: 12, saved: true },
      snd_tts: { name: "Thanks for calling", url: "http://x/clip?id=snd_tts", duration: null, saved: false },
    };
    const rebuilt = await rebuildFromNodes(
      "p1",
      [
        n("p1", "play_audio", { sound_id: "snd_store", next_node_id: "p2" }),
        n("p2", "play_audio", { sound_id: "snd_tts", next_node_id: "p3" }),
        n("p3", "play_audio", { sound_id: "snd_gone", next_node_id: "e" }),
        n("e", "end_call", { unavailable_sound_id: "snd_store" }),
      ],
      async (id) => library[id] ?? null,
    );
    const data = (id: string) => rebuilt!.nodes.find((x) => x.id === id)!.data;
    expect(data("p1")).toEqual({ kind: "play", soundId: "snd_store", soundName: "Main greeting", soundUrl: "http://x/clip?id=snd_store", soundDuration: 12, playSource: "sound_store" });
    expect(data("p2")).toEqual({ kind: "play", soundId: "snd_tts", soundName: "Thanks for calling", soundUrl: "http://x/clip?id=snd_tts", soundDuration: null });
    expect(data("p3")).toEqual({ kind: "play", soundId: "snd_gone" });
    expect(data("e")).toEqual({ kind: "end_call", soundId: "snd_store", soundName: "Main greeting", soundUrl: "http://x/clip?id=snd_store", soundDuration: 12 });
  });
});
