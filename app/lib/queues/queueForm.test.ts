import { describe, expect, it } from "vitest";
import { choicesWith, formFromQueue, hasName, MAX_WAIT_CHOICES, NEW_QUEUE, queueBody, RING_CHOICES, type QueueFormValues } from "./queueForm";
import type { CallQueue } from "../db";

const cleared: QueueFormValues = { ...NEW_QUEUE, name: "  Sales  ", positionTemplate: "   ", waitTemplate: "", memberUserIds: ["usr_demo"] };

describe("the queue body", () => {
  it("leaves values of none and emptied wording out of a new queue", () => {
    expect(queueBody(cleared, "create")).toEqual({
      name: "Sales",
      distribution: "longest_idle",
      ring_seconds: 20,
      announce_position: false,
      announce_wait_time: false,
      wrap_up_seconds: 60,
      member_user_ids: ["usr_demo"],
    });
  });

  it("sends them as null on an update, so a cleared greeting, voice, limit or wording is saved", () => {
    expect(queueBody(cleared, "update")).toMatchObject({
      emoji: null,
      greeting_sound_id: null,
      hold_music_id: null,
      announcement_voice_id: null,
      position_template: null,
      wait_template: null,
      max_wait_seconds: null,
      max_size: null,
    });
  });

  it("trims the wording it keeps and sends set values as they are", () => {
    const set = { ...cleared, emoji: "💼", greetingSoundId: "snd_1", positionTemplate: " You are {place}. ", maxWaitSeconds: 300, maxSize: 25 };
    expect(queueBody(set, "create")).toMatchObject({ emoji: "💼", greeting_sound_id: "snd_1", position_template: "You are {place}.", max_wait_seconds: 300, max_size: 25 });
  });
});

describe("filling the form from a stored queue", () => {
  it.each([
    ["empty texts read as none", { name: "Q", emoji: "", greetingSoundId: "", positionTemplate: "" }, { emoji: null, greetingSoundId: null, positionTemplate: null }],
    ["missing numbers take the defaults", { name: "Q", ringSeconds: null, wrapUpSeconds: undefined }, { ringSeconds: 20, wrapUpSeconds: 60 }],
    ["a stored limit is kept", { name: "Q", maxWaitSeconds: 25, maxSize: 3 }, { maxWaitSeconds: 25, maxSize: 3 }],
  ])("%s", (_case, row, expected) => {
    expect(formFromQueue({ memberUserIds: [], agents: [], ...row } as unknown as CallQueue)).toMatchObject(expected);
  });

  it.each([
    ["", false],
    ["   ", false],
    [" a ", true],
  ])("the name %j may be saved: %s", (name, ok) => expect(hasName({ ...NEW_QUEUE, name })).toBe(ok));
});

describe("a stored value outside a select's choices", () => {
  const label = (s: number) => `${s} seconds`;
  it.each([
    ["25 s among the wait limits, after No limit", MAX_WAIT_CHOICES, 25, [null, 25, 120, 300, 600, 900]],
    ["a listed value adds nothing", MAX_WAIT_CHOICES, 300, [null, 120, 300, 600, 900]],
    ["none adds nothing", MAX_WAIT_CHOICES, null, [null, 120, 300, 600, 900]],
    ["25 s among the ring lengths", RING_CHOICES, 25, [15, 20, 25, 30, 45, 60]],
    ["past the last", RING_CHOICES, 90, [15, 20, 30, 45, 60, 90]],
  ])("%s", (_case, choices, stored, values) => {
    const list = choicesWith(choices as never, stored as never, label);
    expect(list.map((c) => c.value)).toEqual(values);
    if (stored !== null) expect(list.find((c) => c.value === stored)?.label).toMatch(/seconds|minutes/);
  });
});
