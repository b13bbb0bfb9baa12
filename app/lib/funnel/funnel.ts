import { loadFunnelClient, type FunnelClient } from "./client";
import { funnelSettingsFromEnv } from "./settings";

export const FUNNEL_EVENT = "signup_step";

export interface Funnel {
  /** Reports that the page shows this step, as the signed-in user when there is one. */
  step(name: string, userId: string | null): void;
  /** Names the user (with the e-mail as a property); another user first resets the client. */
  identify(id: string, email?: string): void;
  startRecording(): void;
  stopRecording(): void;
}

/**
 * The funnel over a client loaded on first use; `load` answering null (no
 * key in this build) leaves every call without effect. Calls made while the
 * client loads are applied in order once it is there.
 */
export function createFunnel(load: () => Promise<FunnelClient | null>): Funnel {
  let client: Promise<FunnelClient | null> | null = null;
  let identified: string | null = null;
  let queue: Promise<void> = Promise.resolve();

  const withClient = (use: (c: FunnelClient) => void) => {
    client ??= load().catch(() => null);
    const loading = client;
    queue = queue.then(async () => {
      const c = await loading;
      if (c) use(c);
    });
  };

  const identifyOn = (c: FunnelClient, id: string, email?: string) => {
    if (identified !== null && identified !== id) c.reset();
    if (identified !== id || email !== undefined) c.identify(id, email === undefined ? undefined : { email });
    identified = id;
  };

  return {
    step(name, userId) {
      withClient((c) => {
        if (userId) identifyOn(c, userId);
        c.capture(FUNNEL_EVENT, { step: name });
      });
    },
    identify(id, email) {
      withClient((c) => identifyOn(c, id, email));
    },
    startRecording() {
      withClient((c) => c.startSessionRecording(true));
    },
    stopRecording() {
      withClient((c) => c.stopSessionRecording());
    },
  };
}

const settings = funnelSettingsFromEnv();

/** The pages' funnel: without a key in the build there is no client at all. */
export const funnel: Funnel = createFunnel(() => (settings ? loadFunnelClient(settings) : Promise.resolve(null)));
