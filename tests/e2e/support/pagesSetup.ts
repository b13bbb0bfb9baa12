// Browser tests' global set-up: the pages are built once for every file.
import type { TestProject } from "vitest/node";
import { buildSharedPages, SHARED_ENV } from "./sharedPages";

export default async function setup(project: TestProject) {
  const pages = await buildSharedPages(SHARED_ENV);
  project.provide("sharedPages", pages.client);
  return () => pages.remove();
}
