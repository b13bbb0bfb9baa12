// app.json to the configuration part of the context: identity, package
// information, the configured windows, the window icon's description, build,
// security and bundle settings.
import { boolean, fail, object, positiveNumber, text, texts } from "./check.mjs";
import { parseSemVer } from "./semver.mjs";

// app.json window keys to the window configuration's fields. Keys left out
// keep the framework's defaults.
const WINDOW_FLAGS = {
  resizable: "resizable",
  visible: "visible",
  focused: "focused",
  decorations: "decorations",
  shadow: "shadow",
  transparent: "transparent",
  alwaysOnTop: "always_on_top",
  skipTaskbar: "skip_taskbar",
  maximizable: "maximizable",
  minimizable: "minimizable",
  closable: "closable",
  zoomHotkeysEnabled: "zoom_hotkeys_enabled",
};
const WINDOW_KEYS = ["label", "page", "title", "width", "height", "minWidth", "minHeight", "backgroundColor", ...Object.keys(WINDOW_FLAGS)];

// Used in folder and socket names: keep it to a reverse-domain name.
const IDENTIFIER = /^[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+$/;

function size(window, where, widthKey, heightKey) {
  if (window[widthKey] === undefined && window[heightKey] === undefined) return undefined;
  return {
    width: positiveNumber(window[widthKey], `${where}.${widthKey}`),
    height: positiveNumber(window[heightKey], `${where}.${heightKey}`),
  };
}

function colour(value, where) {
  if (value === undefined) return undefined;
  const ok = Array.isArray(value) && value.length === 4 && value.every((c) => Number.isInteger(c) && c >= 0 && c <= 255);
  if (!ok) fail(where, "must be [red, green, blue, alpha], each 0 to 255");
  return value;
}

function assetPage(value, where) {
  text(value, where);
  if (/^[A-Za-z][A-Za-z0-9+.-]*:/.test(value) || value.startsWith("/") || value.split("/").includes("..")) {
    fail(where, "must be a path inside the embedded assets");
  }
  return value;
}

function windowConfig(value, where) {
  object(value, where, WINDOW_KEYS);
  const window = {
    label: text(value.label, `${where}.label`),
    page: value.page === undefined ? undefined : assetPage(value.page, `${where}.page`),
    title: text(value.title, `${where}.title`, { optional: true }),
    size: size(value, where, "width", "height"),
    minSize: size(value, where, "minWidth", "minHeight"),
    backgroundColor: colour(value.backgroundColor, `${where}.backgroundColor`),
    flags: {},
  };
  for (const [key, field] of Object.entries(WINDOW_FLAGS)) {
    if (value[key] !== undefined) window.flags[field] = boolean(value[key], `${where}.${key}`);
  }
  return window;
}

function devServerUrl(value, where) {
  text(value, where);
  let url;
  try {
    url = new URL(value);
  } catch {
    fail(where, `"${value}" is not a URL`);
  }
  if (url.protocol !== "http:" && url.protocol !== "https:") fail(where, "must be an http or https URL");
  return value;
}

// options.devBuild: keep the development server URL (development builds only).
// options.devIdentifier: the development identifier, the shipped one + ".dev".
export function readConfig(app, { devBuild = false, devIdentifier = false } = {}) {
  object(app, "app.json", ["productName", "version", "identifier", "package", "windows", "windowIcon", "build", "security", "bundle"]);
  const version = text(app.version, "app.json.version");
  let semver;
  try {
    semver = parseSemVer(version);
  } catch (error) {
    fail("app.json.version", error.message);
  }
  const identifier = text(app.identifier, "app.json.identifier");
  if (!IDENTIFIER.test(identifier)) fail("app.json.identifier", `"${identifier}" is not a reverse-domain name`);

  const pkg = object(app.package, "app.json.package", ["name", "authors", "description"]);
  if (!Array.isArray(app.windows)) fail("app.json.windows", "must be a list");
  const windows = app.windows.map((w, i) => windowConfig(w, `app.json.windows[${i}]`));
  texts(windows.map((w) => w.label), "app.json.windows labels");

  const icon = object(app.windowIcon, "app.json.windowIcon", ["file", "width", "height"]);
  for (const key of ["width", "height"]) {
    if (!Number.isInteger(icon[key]) || icon[key] <= 0) fail(`app.json.windowIcon.${key}`, "must be a positive whole number");
  }

  const build = object(app.build, "app.json.build", ["frontendDist", "devUrl"]);
  const devUrl = build.devUrl === undefined ? undefined : devServerUrl(build.devUrl, "app.json.build.devUrl");
  const security = object(app.security, "app.json.security", ["csp", "globalPageApi"]);
  if (security.csp !== null && security.csp !== undefined) text(security.csp, "app.json.security.csp");
  const bundle = object(app.bundle, "app.json.bundle", ["icons"]);

  return {
    productName: text(app.productName, "app.json.productName"),
    version,
    semver,
    identifier: devIdentifier ? `${identifier}.dev` : identifier,
    package: {
      name: text(pkg.name, "app.json.package.name"),
      authors: text(pkg.authors, "app.json.package.authors"),
      description: text(pkg.description, "app.json.package.description"),
    },
    windows,
    icon: { file: text(icon.file, "app.json.windowIcon.file"), width: icon.width, height: icon.height },
    build: {
      frontendDist: text(build.frontendDist, "app.json.build.frontendDist"),
      devUrl: devBuild ? devUrl : undefined,
    },
    csp: security.csp ?? undefined,
    globalPageApi: boolean(security.globalPageApi, "app.json.security.globalPageApi"),
    bundleIcons: texts(bundle.icons, "app.json.bundle.icons"),
  };
}
