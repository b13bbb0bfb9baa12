// A streamed answer cut into Markdown blocks at blank lines outside code
// fences: while text streams in only the last block changes, so only it is
// parsed again.

export function markdownBlocks(text: string): string[] {
  const blocks: string[] = [];
  let current: string[] = [];
  let fence: string | null = null;
  for (const line of text.split("\n")) {
    const marker = /^\s{0,3}(`{3,}|~{3,})/.exec(line)?.[1] ?? null;
    if (fence === null && marker) fence = marker[0]!;
    else if (fence !== null && marker && marker[0] === fence) fence = null;
    if (fence === null && line.trim() === "" && !marker) {
      if (current.length > 0) blocks.push(current.join("\n"));
      current = [];
      continue;
    }
    current.push(line);
  }
  if (current.length > 0) blocks.push(current.join("\n"));
  return blocks;
}
