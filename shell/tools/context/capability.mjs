// capabilities/default.json, checked against the catalogue: every granted
// name must be "plugin:GROUP|COMMAND" for a command the catalogue knows, so
// a misspelt grant stops the build instead of silently granting nothing.
import { boolean, fail, object, text, texts } from "./check.mjs";

const COMMAND_NAME = /^plugin:([a-z0-9-]+)\|([a-z0-9_]+)$/;

export function readCapability(data, catalogue, where = "capability") {
  object(data, where, ["identifier", "windows", "local", "commands"]);
  const commands = texts(data.commands, `${where}.commands`);
  for (const name of commands) {
    const match = COMMAND_NAME.exec(name);
    if (!match) fail(`${where}.commands`, `"${name}" is not of the form plugin:GROUP|COMMAND`);
    const [, groupName, command] = match;
    const group = catalogue.find((g) => g.key === `core:${groupName}`) ?? catalogue.find((g) => g.key === groupName);
    if (!group) fail(`${where}.commands`, `"${name}": no command group "${groupName}"`);
    if (!group.commands.includes(command)) fail(`${where}.commands`, `"${name}": ${group.key} has no command "${command}"`);
  }
  // Remote pages are never granted anything: the bridge answers only pages of
  // the embedded assets.
  if (!boolean(data.local, `${where}.local`)) fail(`${where}.local`, "only local pages can be granted commands");
  return {
    identifier: text(data.identifier, `${where}.identifier`),
    windows: texts(data.windows, `${where}.windows`),
    local: true,
    commands,
  };
}
