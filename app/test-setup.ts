import "@testing-library/jest-dom/vitest";
import { cleanup, configure } from "@testing-library/react";
import { afterEach } from "vitest";

// vitest runs without globals, so testing-library cannot register its own
// clean-up: unmount what each test rendered here, once for every suite.
afterEach(() => cleanup());

// A waitFor without a limit of its own allows a loaded machine 10 s, not 1 s:
// a case whose answer comes from a stand-in over loopback must not fail on a
// busy processor.
configure({ asyncUtilTimeout: 10_000 });
