// What the desktop tests share: the stand-in service, the real program with
// private folders, its stored session, and the X11 view of its windows.
export { controlApi, type ControlApi, type StandInCall } from "./control";
export { programPath, repoRoot, screensFolder } from "./paths";
export { lastConnection, pagesConnection, ringListenerConnection } from "./listener";
export { signInThroughLoginPage } from "./login-page";
export { makePrivateHome, type PrivateHome } from "./private-home";
export { launchProgram, type ExitStatus, type RunningProgram } from "./program";
export { signedInHome } from "./signed-in-home";
export { pixelAt, screenshot, steadyPicture, windowPixels } from "./screenshot";
export { APP_IDENTIFIER, SESSION_FILE_NAME, readStoredSession, signIn, writeStoredSession } from "./session-file";
export { CALL_NODE_PORT, PAGES_SERVICE_PORT, startStandIn, type StandIn, type StandInOptions } from "./stand-in";
export { openPopupMenu, startTrayHost, trayIcon } from "./tray-host";
export { waitFor } from "./wait";
export * from "./x11";
export { PULSE_MIC, PULSE_SPEAKER, pulseClientPids, startPulse, type PrivatePulse, type PulseOptions } from "./pulse";
export { peerAudio, type PeerAudio } from "./peer-audio";
export { startCallProgram, type CallProgram } from "./call-program";
export { CALL_ADDRESS, callNetwork } from "./call-network";
export { withoutCallPlugins } from "./without-call-plugins";
export { sayingPagesStack } from "./pages-stack";
export { TOAST_ACCEPT_AT, TOAST_DECLINE_AT, TOAST_SIZE, toastOffersRing } from "./toast";
