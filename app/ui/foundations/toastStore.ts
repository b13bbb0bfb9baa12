// The toast queue lives in app/lib (a plain store that models may feed);
// the screens keep importing it from here beside the Toast view.
export * from "../../lib/toasts/toastStore";
