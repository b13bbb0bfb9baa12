// The microphone permission and its prompt for screens outside a call (the
// set-up window's test ring): the same check a call runs before it starts.
import { pageMic } from "./pageMic";

export const micPermission = () => pageMic.permission();

/** Opens the microphone once (the browser asks), then lets it go; null when allowed. */
export const askForMicrophone = () => pageMic.request();
