import { describe, expect, it } from "vitest";
import { useEmptyDatabase } from "../testing";
import { customToolsOfReceptionistQuery, skillsOfReceptionistQuery, storeCustomToolList, storeSkillList } from "./receptionistLists";

useEmptyDatabase();

const skill = (id: string, receptionist: string, position = 0) => ({ id, team_id: "t", receptionist_id: receptionist, name: id, instructions: "x", position, enabled: true, tools: [] });

describe("a receptionist's whole lists", () => {
  it("a list answer drops the receptionist's rows it lacks and leaves other receptionists alone", async () => {
    await storeSkillList("r1", [skill("a", "r1", 1), skill("b", "r1", 0)]);
    await storeSkillList("r2", [skill("c", "r2")]);
    expect((await skillsOfReceptionistQuery("r1").fetch()).map((s) => s.serverId)).toEqual(["b", "a"]);
    await storeSkillList("r1", [skill("a", "r1")]);
    expect((await skillsOfReceptionistQuery("r1").fetch()).map((s) => s.serverId)).toEqual(["a"]);
    expect((await skillsOfReceptionistQuery("r2").fetch()).map((s) => s.serverId)).toEqual(["c"]);
    await storeSkillList("r1", []);
    expect(await skillsOfReceptionistQuery("r1").fetchCount()).toBe(0);
  });

  it("tools keep their values", async () => {
    await storeCustomToolList("r1", [{ id: "t1", team_id: "t", name: "Ping", slug: "ping", description: "d", url: "https://x.test", parameters: [{ name: "a" }], body: "", position: 0, enabled: true }]);
    const [row] = await customToolsOfReceptionistQuery("r1").fetch();
    expect(row!.receptionistId).toBe("r1");
    expect(JSON.parse(String(row!.parameters))).toEqual([{ name: "a" }]);
  });
});
