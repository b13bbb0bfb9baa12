import { describe, expect, it } from "vitest";
import type { PanelParticipant } from "./panelCall";
import { participantName, participantsText, type PeopleDirectory } from "./people";

const people: PeopleDirectory = {
  viewerId: "usr_demo",
  users: new Map([
    ["usr_demo", { name: "Demo User", photoUrl: null }],
    ["usr_sam", { name: "Sam Teammate", photoUrl: null }],
    ["usr_blank", { name: "  ", photoUrl: null }],
  ]),
  deskPhones: new Map([["sip_front", "Front desk"]]),
  contacts: new Map([["+15550100201", "Ada Lovell"]]),
  formatNumber: (e164) => (e164 === "+15550100999" ? "(555) 010-0999" : null),
};

const p = (fields: Partial<PanelParticipant>): PanelParticipant => ({ userId: null, participantType: null, fullName: null, e164: null, sipDeviceId: null, ...fields });

describe("participant names", () => {
  it.each<[string, Partial<PanelParticipant>, string]>([
    ["a teammate by the team's name", { participantType: "user", userId: "usr_sam", fullName: "Old Name" }, "Sam Teammate"],
    ["the viewer", { participantType: "user", userId: "usr_demo" }, "Demo User [You]"],
    ["a user the team lacks, by the recorded name", { participantType: "user", userId: "usr_gone", fullName: "Lee Park" }, "Lee Park"],
    ["a user with a blank team name, by the recorded name", { participantType: "user", userId: "usr_blank", fullName: "Blank Recorded" }, "Blank Recorded"],
    ["a user with no name anywhere", { participantType: "user", userId: "usr_gone" }, "Teammate"],
    ["the AI receptionist", { participantType: "ai_receptionist", fullName: "Receptionist" }, "AI receptionist"],
    ["a desk phone by its label", { participantType: "sip_device", sipDeviceId: "sip_front" }, "Front desk"],
    ["an unknown desk phone", { participantType: "sip_device", sipDeviceId: "sip_gone" }, "Desk phone"],
    ["a saved contact's number", { participantType: "phone_number", e164: "+15550100201" }, "Ada Lovell"],
    ["a number without a contact, formatted", { participantType: "phone_number", e164: "+15550100999" }, "(555) 010-0999"],
    ["a number that cannot be formatted", { participantType: "phone_number", e164: "+15550100888" }, "+15550100888"],
    ["a number-less phone participant", { participantType: "phone_number" }, "Unknown number"],
    ["another kind, by its full name", { participantType: "bot", fullName: "Night bot" }, "Night bot"],
    ["another kind without a name", { participantType: null }, "Someone"],
    ["the viewer under another kind", { participantType: "host", userId: "usr_demo", fullName: "Demo" }, "Demo [You]"],
  ])("%s", (_, fields, name) => expect(participantName(p(fields), people)).toBe(name));

  it("lists participants only when more than one took part", () => {
    expect(participantsText([], people)).toBeNull();
    expect(participantsText([p({ participantType: "ai_receptionist" })], people)).toBeNull();
    expect(participantsText([p({ participantType: "phone_number", e164: "+15550100201" }), p({ participantType: "user", userId: "usr_demo" }), p({ participantType: "sip_device", sipDeviceId: "sip_front" })], people)).toBe(
      "Ada Lovell, Demo User [You], Front desk",
    );
  });
});
