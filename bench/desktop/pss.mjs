// Memory of a process tree as the kernel shares it out: the proportional set
// size (PSS) of a process and of every process below it, from
// /proc/<pid>/smaps_rollup.
import { readFileSync, readdirSync } from "node:fs";

function parentOf(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
}

/** `pid` and all its descendants, by pid. */
export function processTree(pid) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const parent = parentOf(entry);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  const tree = [];
  const queue = [pid];
  while (queue.length > 0) {
    const next = queue.shift();
    tree.push(next);
    queue.push(...(children.get(next) ?? []));
  }
  return tree;
}

/** A process's PSS in kB; 0 when it is gone. */
export function pssKb(pid) {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    return Number(/^Pss:\s+(\d+) kB$/m.exec(rollup)?.[1] ?? 0);
  } catch {
    return 0;
  }
}

/**
 * A process's private memory in kB (what is its alone: Private_Clean plus
 * Private_Dirty), which, unlike PSS, does not move when other programs
 * start or end with the same libraries mapped; 0 when it is gone.
 */
export function privateKb(pid) {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB$`, "m").exec(rollup)?.[1] ?? 0);
    return field("Private_Clean") + field("Private_Dirty");
  } catch {
    return 0;
  }
}

/** The tree's total PSS and private memory in kB and each of its processes, by name, with its own figures. */
export function treePss(pid) {
  const processes = processTree(pid).map((p) => {
    let name = "?";
    try {
      name = readFileSync(`/proc/${p}/comm`, "utf8").trim();
    } catch {
      // gone meanwhile
    }
    return { name, kb: pssKb(p), privateKb: privateKb(p) };
  });
  const sum = (key) => processes.reduce((total, p) => total + p[key], 0);
  return { kb: sum("kb"), privateKb: sum("privateKb"), processes };
}
