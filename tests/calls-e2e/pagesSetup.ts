// Call tests' global set-up: their pages are built once for every file.
import type { TestProject } from "vitest/node";
import { buildSharedPages } from "../e2e/support/sharedPages";
import { CALL_PAGES_ENV } from "./callHarness";

export default async function setup(project: TestProject) {
  const pages = await buildSharedPages(CALL_PAGES_ENV);
  project.provide("sharedPages", pages.client);
  return () => pages.remove();
}
