import type { ReactNode } from "react";

/**
 * What the home route hands the frame: the panes and pieces other areas
 * own. The frame decides where and when each shows; an action left out
 * shows its control disabled ("Not built yet").
 */
export interface HomeSlots {
  /** Top of the screen: the get-app, account-verification and connection banners. */
  banners?: ReactNode;
  /** The sidebar's connection status row. */
  statusRow?: ReactNode;
  panes: {
    phoneInbox: ReactNode;
    phoneCalls: ReactNode;
    team: ReactNode;
    whatsapp: ReactNode;
    whatsappCalls: ReactNode;
    contacts: ReactNode;
    analytics: ReactNode;
    queue: ReactNode;
    ask: ReactNode;
  };
  sections: {
    /** The "Views" section's rows (shown only with assignment on). */
    views: ReactNode;
    /** The "Call queues" section's rows; null hides the section. */
    callQueues: ReactNode | null;
  };
  /** What the "New contact" side panel shows. */
  newContactPanel: ReactNode;
  actions: {
    search?: () => void;
    newCall?: () => void;
    newMessage?: () => void;
    activity?: () => void;
  };
  /** The unread count beside the sidebar's "Activity" row. */
  activityBadge?: ReactNode;
  /** Dialogs and windows laid over the home: search palette, new message, set-up window, "Balance added", settings. */
  globals?: ReactNode;
  /** The floating call window. */
  callWindow?: ReactNode;
}
