// The phone apps: which phone a browser is, and the app pages to send it to.
export { APP_PAGES } from "./appPages";
export { phonePlatform, type PhonePlatform } from "./platform";
