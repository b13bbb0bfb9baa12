import { startTransition, StrictMode } from "react";
import { hydrateRoot } from "react-dom/client";
import { HydratedRouter } from "react-router/dom";
import { bootServiceClient } from "./features/boot/bootServiceClient";
import { startSignedOutAtSignIn } from "./features/boot/signedOutStart";
import { tokenStore } from "./lib/api";

bootServiceClient();
startSignedOutAtSignIn(tokenStore.hasStoredToken());

startTransition(() => {
  hydrateRoot(
    document,
    <StrictMode>
      <HydratedRouter />
    </StrictMode>,
  );
});
