import "@testing-library/jest-dom/vitest";
import { cleanup } from "@testing-library/react";
import { afterEach } from "vitest";

// vitest runs without globals, so testing-library cannot register its own
// clean-up: unmount what each test rendered here, once for every suite.
afterEach(() => cleanup());
