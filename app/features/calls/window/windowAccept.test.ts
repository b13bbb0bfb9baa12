import { describe, expect, it, vi } from "vitest";
import { INITIAL_SNAPSHOT } from "../engine/callStore";
import type { CallSnapshot, InboundRing } from "../engine/types";
import type { HomeCalling } from "../hooks/useCallingClient";
import { contactNameFor, windowAccept } from "./CallWindowHost";
import { createCallWindowStore } from "./windowStore";

const ring = { ringId: "r1", callerName: "Ada", callerNumber: "+15550001111", nodeUrl: "http://node" } as InboundRing;

function calling(snapshot: Partial<CallSnapshot>) {
  const accept = vi.fn();
  const home = { client: { store: { get: () => ({ ...INITIAL_SNAPSHOT, ...snapshot }) } }, accept } as unknown as HomeCalling;
  return { home, accept };
}

describe("the window's Accept", () => {
  it("answers a ring accepted in the shell's toast with the window shown in the call phase", () => {
    const store = createCallWindowStore();
    const { home, accept } = calling({});
    windowAccept(home, store, ring);
    expect(accept).toHaveBeenCalledWith(ring);
    expect(store.getState()).toMatchObject({ open: true, phase: "inCall" });
  });

  it("takes the first ring on offer when given none", () => {
    const store = createCallWindowStore();
    const { home, accept } = calling({ inboundRings: [ring] });
    windowAccept(home, store);
    expect(accept).toHaveBeenCalledWith(ring);
  });

  it.each<[string, Partial<CallSnapshot>, InboundRing | undefined]>([
    ["no ring", {}, undefined],
    ["a call under way", { callState: "connected" }, ring],
    ["a call waiting for the microphone", { awaitingMic: true }, ring],
  ])("does nothing with %s", (_name, snapshot, given) => {
    const store = createCallWindowStore();
    const { home, accept } = calling(snapshot);
    windowAccept(home, store, given);
    expect(accept).not.toHaveBeenCalled();
    expect(store.getState().open).toBe(false);
  });
});

describe("the contact name of a call", () => {
  const contacts = [
    { firstName: "Ada", lastName: "Lovell", phoneE164: "+15550001111" },
    { firstName: "", lastName: "", phoneE164: "+15550002222" },
  ];
  it.each([
    ["+15550001111", "Ada Lovell"],
    ["+15550002222", ""],
    ["+15550009999", ""],
    ["", ""],
  ])("%s is %j", (number, name) => {
    expect(contactNameFor(contacts, number)).toBe(name);
  });
});
