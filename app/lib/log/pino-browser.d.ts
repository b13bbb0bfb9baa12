// The browser build of pino has the same interface as its main entry.
declare module "pino/browser.js" {
  import pino from "pino";
  export default pino;
}
