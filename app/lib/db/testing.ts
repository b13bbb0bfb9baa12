// Shared set-up of the database tests: a quiet library and an empty database per test.
import logger from "@nozbe/watermelondb/utils/common/logger";
import { beforeEach } from "vitest";
import { database } from "./database";

logger.silence();

export function useEmptyDatabase(): void {
  beforeEach(async () => {
    await database.write(() => database.unsafeResetDatabase());
  });
}
