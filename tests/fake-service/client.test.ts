// @vitest-environment node
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { configureApiClient, setApiToken } from "../../app/lib/api/config";
import { apiErrorMessage } from "../../app/lib/api/errors";
import { listTeamContacts, loginWithPassword, usersHandler } from "../../app/lib/api/operations";
import { startFakeService, type FakeService } from "./server.mjs";

let service: FakeService;

beforeAll(async () => {
  service = await startFakeService();
  configureApiClient({ baseUrl: service.url, appVersion: "0.3.62" });
});

afterAll(async () => {
  setApiToken(undefined);
  await service.close();
});

describe("the pages' client against the stand-in service", () => {
  it("signs in and reads with the token", async () => {
    const refused = await loginWithPassword({ email: "demo@quillmere.test", password: "wrong" }).catch((e: unknown) => e);
    expect(apiErrorMessage(refused)).toBe("Invalid credentials");
    await expect(usersHandler()).rejects.toMatchObject({ status: 401, message: "Unauthorized" });

    const login = await loginWithPassword<{ token: string }>({ email: "demo@quillmere.test", password: "demo-password" });
    setApiToken(login.data!.token);
    expect((await usersHandler<{ id: string }>()).data?.id).toBe("usr_demo");
    await listTeamContacts(2);
    expect(service.state.requests.at(-1)).toMatchObject({ operation: "listTeamContacts", query: { length: "2" }, authorized: true });
  });
});
