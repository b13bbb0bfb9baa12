export { CallWindowHost, callWindowStore, useWindowAccept, windowAccept } from "./CallWindowHost";
export type { DialRequest } from "./windowStore";
