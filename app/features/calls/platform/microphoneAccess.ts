// The microphone permission and its prompt for screens outside a call (the
// set-up window's test ring): the same check a call runs before it starts.
import { audioDevices } from "../audio/audioDevices";
import { micPermission, requestMic } from "./micCheck";

export { micPermission };

/** Opens the microphone once (the browser asks), then lets it go; null when allowed. */
export const askForMicrophone = () => requestMic(() => audioDevices().openMic());
