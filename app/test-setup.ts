import "@testing-library/jest-dom/vitest";
import { cleanup, configure } from "@testing-library/react";
import { afterEach, vi } from "vitest";

// vitest runs without globals, so testing-library cannot register its own
// clean-up: unmount what each test rendered here, once for every suite.
afterEach(() => cleanup());

// A waitFor without a limit of its own allows a loaded machine 10 s, not 1 s:
// a case whose answer comes from a stand-in over loopback must not fail on a
// busy processor.
configure({ asyncUtilTimeout: 10_000 });

// vitest's own waitFor allows 1 s unless told otherwise: the same 10 s here.
// A publish held at the stand-in (in this process, over loopback) took longer
// than 1 s to arrive on a busy two-core machine.
const vitestWaitFor = vi.waitFor;
vi.waitFor = ((callback, options) =>
  vitestWaitFor(callback, typeof options === "number" ? options : { timeout: 10_000, ...options })) as typeof vi.waitFor;
