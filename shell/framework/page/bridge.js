// The framework's global page object, injected at document start into the
// embedded pages' top-level documents. window.__QUILLMERE__ is the page API
// (core.invoke, event.listen / unlisten / emit / emitTo, and the window and
// web-view calls the pages use); window.__QUILLMERE_INTERNALS__ marks a page
// running inside the shell and is where the shell hands events in. The
// invoke key stays inside this closure: page code never sees it.
(function (invokeKey) {
  "use strict";
  if (window.__QUILLMERE_INTERNALS__) return;

  // The shell's message channel is in a script world of its own, reached
  // through its relay: requests and replies are events on a private element
  // that only this closure and the relay hold. The element is in the
  // document just for the moment of the hand-shake, at document start,
  // before any page code runs.
  var port = document.createElement("quillmere-port");
  var connected = false;
  var requests = new Map(); // request id -> { resolve, reject }
  var nextRequest = 1;

  function connect() {
    if (connected || !document.documentElement) return;
    document.documentElement.appendChild(port);
    connected = !port.dispatchEvent(new CustomEvent("quillmere:connect", { bubbles: true, cancelable: true }));
    port.remove();
  }

  port.addEventListener("quillmere:reply", function (event) {
    var reply;
    try {
      reply = JSON.parse(event.detail);
    } catch (fault) {
      return;
    }
    var request = reply && requests.get(reply.request);
    if (!request) return;
    requests.delete(reply.request);
    if (typeof reply.text === "string") {
      request.resolve(reply.text);
    } else {
      request.reject(new Error(String(reply.fault)));
    }
  });

  // The message's reply text, or a rejection.
  function post(message) {
    return new Promise(function (resolve, reject) {
      var id = nextRequest++;
      requests.set(id, { resolve: resolve, reject: reject });
      port.dispatchEvent(new CustomEvent("quillmere:invoke", { detail: JSON.stringify({ request: id, message: message }) }));
    });
  }

  document.addEventListener("quillmere:ready", connect);
  connect();

  var callbacks = new Map();
  var nextCallbackId = 1;

  function transformCallback(callback, once) {
    var id = nextCallbackId++;
    callbacks.set(id, function (value) {
      if (once) callbacks.delete(id);
      return callback && callback(value);
    });
    return id;
  }

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  function runCallback(id, value) {
    var callback = callbacks.get(id);
    if (!callback) return;
    try {
      callback(value);
    } catch (fault) {
      console.error(fault);
    }
  }

  // Each call gets a fresh callback id and error id; the shell's reply names
  // the one that settles the promise.
  function invoke(cmd, args) {
    return new Promise(function (resolve, reject) {
      var callback = transformCallback(function (result) {
        unregisterCallback(error);
        resolve(result);
      }, true);
      var error = transformCallback(function (reason) {
        unregisterCallback(callback);
        reject(reason);
      }, true);
      if (!connected) {
        runCallback(error, "the shell's message channel is missing");
        return;
      }
      var message;
      try {
        message = JSON.stringify({
          cmd: cmd,
          callback: callback,
          error: error,
          payload: args === undefined ? {} : args,
          invokeKey: invokeKey,
        });
      } catch (fault) {
        runCallback(error, String(fault));
        return;
      }
      post(message).then(
        function (text) {
          var reply;
          try {
            reply = JSON.parse(text);
          } catch (fault) {
            runCallback(error, "unreadable reply from the shell");
            return;
          }
          runCallback(reply.id === callback ? callback : error, reply.payload);
        },
        function (fault) {
          runCallback(error, fault && fault.message ? fault.message : String(fault));
        },
      );
    });
  }

  var eventNamePattern = /^[A-Za-z0-9\-\/:_]+$/;
  var listeners = new Map(); // event id -> { event, handler: callback id }

  function listen(event, handler) {
    if (typeof event !== "string" || !eventNamePattern.test(event)) {
      return Promise.reject("invalid event name `" + event + "`: only letters, digits, `-`, `/`, `:` and `_` are allowed");
    }
    var handlerId = transformCallback(handler);
    return invoke("plugin:event|listen", { event: event, target: { kind: "Any" }, handler: handlerId }).then(
      function (eventId) {
        listeners.set(eventId, { event: event, handler: handlerId });
        return function () {
          return unlisten(event, eventId);
        };
      },
      function (reason) {
        unregisterCallback(handlerId);
        throw reason;
      },
    );
  }

  function unlisten(event, eventId) {
    var listener = listeners.get(eventId);
    if (!listener) return Promise.resolve();
    listeners.delete(eventId);
    unregisterCallback(listener.handler);
    return invoke("plugin:event|unlisten", { event: event, eventId: eventId }).then(
      function () {},
      function () {},
    );
  }

  // Called by the shell: hands the payload to every listener of the name.
  function dispatchEvent(event, payload) {
    listeners.forEach(function (listener, eventId) {
      if (listener.event === event) runCallback(listener.handler, { event: event, id: eventId, payload: payload });
    });
  }

  var internals = Object.freeze({
    transformCallback: transformCallback,
    unregisterCallback: unregisterCallback,
    dispatchEvent: dispatchEvent,
  });
  Object.defineProperty(window, "__QUILLMERE_INTERNALS__", { value: internals, enumerable: false });

  Object.defineProperty(window, "__QUILLMERE__", {
    value: {
      core: Object.freeze({ invoke: invoke, transformCallback: transformCallback }),
      event: Object.freeze({
        listen: listen,
        unlisten: unlisten,
        emit: function (event, payload) {
          return invoke("plugin:event|emit", { event: event, payload: payload });
        },
        emitTo: function (target, event, payload) {
          return invoke("plugin:event|emit_to", { target: target, event: event, payload: payload });
        },
      }),
      window: Object.freeze({
        setTheme: function (label, value) {
          return invoke("plugin:window|set_theme", { label: label, value: value });
        },
        startDragging: function (label) {
          return invoke("plugin:window|start_dragging", { label: label });
        },
        toggleMaximize: function (label) {
          return invoke("plugin:window|internal_toggle_maximize", { label: label });
        },
      }),
      webview: Object.freeze({
        setZoom: function (label, value) {
          return invoke("plugin:webview|set_webview_zoom", { label: label, value: value });
        },
      }),
    },
    enumerable: true,
  });
})("__QM_INVOKE_KEY__");
