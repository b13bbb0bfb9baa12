import { useSyncExternalStore } from "react";

// The page's appearance as the theme sets it on the root element.
const read = (): "light" | "dark" => (document.documentElement.getAttribute("data-mode") === "dark" ? "dark" : "light");

function subscribe(listener: () => void) {
  const observer = new MutationObserver(listener);
  observer.observe(document.documentElement, { attributes: true, attributeFilter: ["data-mode"] });
  return () => observer.disconnect();
}

export const useColorMode = () => useSyncExternalStore(subscribe, read, () => "light" as const);
