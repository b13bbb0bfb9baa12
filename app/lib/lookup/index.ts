export { HOSTILE_KEYS, hasOwn, own } from "./own";
