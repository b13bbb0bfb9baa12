export { RealtimeSocket, AUTH_FAILED_CLOSE_CODE, RESUME_REJECTED_CLOSE_CODE } from "./realtimeSocket";
export * from "./socketTypes";
export * from "./messages";
export * from "./socketKinds";
export { realtimeUrlFor, toRealtimeUrl } from "./url";
export { serverNow, resetServerClock, ServerClock } from "./serverClock";
export { setRealtimeServiceDefaults, type RealtimeServiceDefaults } from "./serviceDefaults";
export { browserTimers, type RealtimeTimers } from "./timers";
