// The Node WebSocket client, for tests that connect the pages' socket code
// to the stand-in service over loopback.
export { WebSocket } from "ws";
