// The pages' side of the desktop shell: detection, commands, events and settings.
export { acceptedRingToInbound, registerAcceptedRingPresenter, takeAcceptedRing, useAcceptedRingTakeover } from "./accepted-ring";
export type { AcceptedRingHandler } from "./accepted-ring";
export { shellBaseUrl } from "./base-url";
export { isDesktopShell, isMacShell, isMacUserAgent, isWindowsShell, shellPlatform } from "./detect";
export type { ShellPlatform } from "./detect";
export type { InboundRing, ShellRing } from "./inbound-ring";
export { invokeShell, invokeShellValue } from "./invoke";
export { listenShell } from "./listen";
export { setShellWindowTheme, useShellNetworkReport, useShellRingListener } from "./reports";
export { appearanceStore, cornerPopupStore } from "./stores";
export type { Appearance } from "./stores";
