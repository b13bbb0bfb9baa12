// Semantic version text ("MAJOR.MINOR.PATCH[-PRE][+BUILD]") to its parts.
// Numbers must fit the context's 64-bit fields; a malformed text throws, so
// a bad version stops the build instead of the program.

const UINT64_MAX = (1n << 64n) - 1n;
const NUMERIC = /^(0|[1-9][0-9]*)$/;
const IDENTIFIER = /^[0-9A-Za-z-]+$/;

function number(text, what, version) {
  if (!NUMERIC.test(text)) {
    throw new Error(`version "${version}": ${what} "${text}" is not a number without leading zeros`);
  }
  const value = BigInt(text);
  if (value > UINT64_MAX) throw new Error(`version "${version}": ${what} ${text} does not fit 64 bits`);
  return value;
}

function identifiers(text, what, version, numericWithoutLeadingZeros) {
  for (const part of text.split(".")) {
    if (!IDENTIFIER.test(part)) {
      throw new Error(`version "${version}": ${what} identifier "${part}" must be letters, digits or '-'`);
    }
    if (numericWithoutLeadingZeros && /^[0-9]+$/.test(part) && !NUMERIC.test(part)) {
      throw new Error(`version "${version}": ${what} identifier "${part}" has a leading zero`);
    }
  }
  return text;
}

// Returns { major, minor, patch } as BigInt and { pre, build } as text ("" when absent).
export function parseSemVer(version) {
  if (typeof version !== "string") throw new Error("version must be a text");
  const plus = version.indexOf("+");
  const build = plus < 0 ? "" : identifiers(version.slice(plus + 1), "build", version, false);
  const head = plus < 0 ? version : version.slice(0, plus);
  const dash = head.indexOf("-");
  const pre = dash < 0 ? "" : identifiers(head.slice(dash + 1), "pre-release", version, true);
  const core = (dash < 0 ? head : head.slice(0, dash)).split(".");
  if (core.length !== 3) throw new Error(`version "${version}": expected MAJOR.MINOR.PATCH`);
  return {
    major: number(core[0], "major", version),
    minor: number(core[1], "minor", version),
    patch: number(core[2], "patch", version),
    pre,
    build,
  };
}
