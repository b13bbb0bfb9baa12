// Typed as much as the pages' socket code needs of a WebSocket.
import type { WebSocketConstructor } from "../../app/lib/realtime/socketTypes";

export const WebSocket: WebSocketConstructor;
