// The logging plugin's page API on the global page object: one function per
// level, and attachConsole / attachLogger, which forward log records to the
// console or to a given function. Its command is not granted to the pages.
(function () {
  "use strict";
  var api = window.__QUILLMERE__;
  if (!api) return;
  var invoke = api.core.invoke;
  var levels = { trace: 1, debug: 2, info: 3, warn: 4, error: 5 };
  function log(level) {
    return function (message, options) {
      var o = options || {};
      return invoke("plugin:log|log", { level: levels[level], message: message, location: o.location, file: o.file, line: o.line, keyValues: o.keyValues });
    };
  }
  function attachLogger(fn) {
    return api.event.listen("log://log", function (event) {
      fn(event.payload);
    });
  }
  function attachConsole() {
    return attachLogger(function (record) {
      var names = ["log", "debug", "debug", "info", "warn", "error"];
      var method = names[record && record.level] || "log";
      console[method](record && record.message);
    });
  }
  api.log = Object.freeze({
    trace: log("trace"),
    debug: log("debug"),
    info: log("info"),
    warn: log("warn"),
    error: log("error"),
    attachConsole: attachConsole,
    attachLogger: attachLogger,
  });
})();
