// @vitest-environment node
// React keeps whatever an effect returns and calls it when the effect is
// cleaned up; anything but a function or undefined throws there, and the
// screen falls to its error page. An effect written as `() => call()` hands
// React the call's result, so a call that starts returning a value (a
// boolean, a promise, an element's answer) breaks the screen far from the
// change. Every effect of the pages therefore has a block body, unless its
// body is the cleanup itself (an inline function or a function's name) or
// says outright that it returns nothing (`void ...`).
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import ts from "typescript";
import { describe, expect, it } from "vitest";

const ROOT = join(import.meta.dirname, "..");
const EFFECTS = /^(React\.)?use(Layout|Insertion)?Effect$/;

function sources(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sources(path);
    return /\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

/** Whether an effect's expression body can only hand React a cleanup or nothing. */
function safeBody(body: ts.Expression): boolean {
  let inner = body;
  while (ts.isParenthesizedExpression(inner)) inner = inner.expression;
  return ts.isArrowFunction(inner) || ts.isFunctionExpression(inner) || ts.isIdentifier(inner) || ts.isVoidExpression(inner);
}

/** "file:line  body" of each effect whose expression body may hand React a value. */
export function effectsReturningValues(file: string, text: string): string[] {
  const source = ts.createSourceFile(file, text, ts.ScriptTarget.Latest, true, file.endsWith(".tsx") ? ts.ScriptKind.TSX : ts.ScriptKind.TS);
  const found: string[] = [];
  const visit = (node: ts.Node) => {
    if (ts.isCallExpression(node) && EFFECTS.test(node.expression.getText(source))) {
      const effect = node.arguments[0];
      if (effect && (ts.isArrowFunction(effect) || ts.isFunctionExpression(effect)) && !ts.isBlock(effect.body) && !safeBody(effect.body as ts.Expression)) {
        const line = source.getLineAndCharacterOfPosition(node.getStart(source)).line + 1;
        found.push(`${file}:${line}  ${effect.body.getText(source).split("\n")[0]}`);
      }
    }
    ts.forEachChild(node, visit);
  };
  visit(source);
  return found;
}

describe("effects in the pages", () => {
  it.each([
    ["an element's answer", "useEffect(() => el.current?.scrollIntoView({ block: 'end' }), []);", 1],
    ["a store call", "useEffect(() => store.getState().setVisible(ids), [ids]);", 1],
    ["a layout effect's call", "React.useLayoutEffect(() => measure(), []);", 1],
    ["a block body", "useEffect(() => { el.current?.focus(); }, []);", 0],
    ["an inline cleanup", "useEffect(() => () => timer.cancel(), []);", 0],
    ["a cleanup by name", "useEffect(() => cancel, [cancel]);", 0],
    ["nothing, said outright", "useEffect(() => void load(), []);", 0],
  ])("tells %s apart", (_, text, count) => {
    expect(effectsReturningValues("case.tsx", text)).toHaveLength(count);
  });

  it("give React a cleanup or nothing", () => {
    const app = join(ROOT, "app");
    const found = sources(app).flatMap((path) => effectsReturningValues(relative(ROOT, path), readFileSync(path, "utf8")));
    expect(found).toEqual([]);
  });
});
