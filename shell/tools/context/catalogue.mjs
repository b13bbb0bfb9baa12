// permissions.json to the permission catalogue: per command an "allow-" and a
// "deny-" permission named in kebab case, and each group's default set. An
// umbrella group has no commands of its own; its default set names its
// members' default sets ("core:app:default", ...).
import { fail, object, text, texts } from "./check.mjs";

const COMMAND = /^[a-z][a-z0-9]*(_[a-z0-9]+)*$/;

export const kebab = (command) => command.replaceAll("_", "-");

function group(value, where) {
  object(value, where, ["key", "commands", "default"]);
  const key = text(value.key, `${where}.key`);
  const commands = texts(value.commands, `${where}.commands`);
  for (const command of commands) {
    if (!COMMAND.test(command)) fail(`${where}.commands`, `"${command}" is not a snake_case command name`);
  }
  const defaults = texts(value.default, `${where}.default`);
  for (const command of defaults) {
    if (!commands.includes(command)) fail(`${where}.default`, `"${command}" is not a command of ${key}`);
  }
  return {
    key,
    commands,
    permissions: commands.flatMap((command) => [
      { identifier: `allow-${kebab(command)}`, allowed: [command], denied: [] },
      { identifier: `deny-${kebab(command)}`, allowed: [], denied: [command] },
    ]),
    defaultSet: defaults.map((command) => `allow-${kebab(command)}`),
  };
}

export function readCatalogue(data) {
  object(data, "permissions.json", ["about", "groups", "umbrellas"]);
  if (!Array.isArray(data.groups)) fail("permissions.json.groups", "must be a list");
  if (!Array.isArray(data.umbrellas)) fail("permissions.json.umbrellas", "must be a list");
  const groups = data.groups.map((g, i) => group(g, `permissions.json.groups[${i}]`));
  const umbrellas = data.umbrellas.map((u, i) => {
    const where = `permissions.json.umbrellas[${i}]`;
    object(u, where, ["key", "members"]);
    const members = texts(u.members, `${where}.members`);
    for (const member of members) {
      if (!groups.some((g) => g.key === member)) fail(`${where}.members`, `"${member}" is not a group`);
    }
    return { key: text(u.key, `${where}.key`), commands: [], permissions: [], defaultSet: members.map((m) => `${m}:default`) };
  });
  const all = [...groups, ...umbrellas];
  texts(all.map((g) => g.key), "permissions.json group keys");
  return all;
}
