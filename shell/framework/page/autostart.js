// The start-at-login plugin's page API on the global page object. Its
// commands are not granted to the pages; start at login is the shell's own
// business.
(function () {
  "use strict";
  var api = window.__QUILLMERE__;
  if (!api) return;
  var invoke = api.core.invoke;
  api.autostart = Object.freeze({
    enable: function () {
      return invoke("plugin:autostart|enable");
    },
    disable: function () {
      return invoke("plugin:autostart|disable");
    },
    isEnabled: function () {
      return invoke("plugin:autostart|is_enabled");
    },
  });
})();
