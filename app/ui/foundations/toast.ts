import * as toasts from "./toastStore";

/**
 * Toasts of the sign-in and sign-up pages: centred over the form column, a
 * strip at the page's left edge (full width on narrow screens, 600 px from the
 * medium breakpoint up).
 */
export const authToastPosition = "left-0 right-0 md:right-auto md:w-[600px]";

export const toast = {
  error: (message?: string) => toasts.error(message || "Something went wrong", authToastPosition),
  success: (message: string) => toasts.success(message, authToastPosition),
};
