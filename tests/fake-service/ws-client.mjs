// The Node WebSocket client, for tests that connect the pages' socket code
// to the stand-in service over loopback. A browser socket never throws for
// an error nobody listens to (closing one that is still connecting, say);
// Node's does, so every socket keeps a listener of its own.
import { WebSocket as NodeWebSocket } from "ws";

export class WebSocket extends NodeWebSocket {
  constructor(...args) {
    super(...args);
    this.on("error", () => {});
  }
}
