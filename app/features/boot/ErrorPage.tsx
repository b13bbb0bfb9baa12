import { useEffect } from "react";
import { isRouteErrorResponse } from "react-router";
import { ActionButton } from "../../ui/foundations/buttons";
import { Text } from "../../ui/foundations/Text";
import { reportUncaughtError } from "./uncaughtErrors";

// An error object is reported once even when the boundary renders again
// (strict mode renders and runs effects twice in development).
const reported = new WeakSet<object>();

function reportOnce(error: unknown): void {
  if (typeof error === "object" && error !== null) {
    if (reported.has(error)) return;
    reported.add(error);
  }
  reportUncaughtError("boundary", error);
}

function ErrorLayout({ title, text, children }: { title: string; text: string; children: React.ReactNode }) {
  return (
    <main className="flex min-h-screen items-center justify-center bg-canvas px-6 text-fg">
      <div className="flex max-w-[420px] flex-col items-center gap-3 text-center">
        <h1 className="text-[20px] leading-[28px] font-semibold">{title}</h1>
        <Text className="text-fg-muted">{text}</Text>
        <div className="mt-3 flex gap-2">{children}</div>
      </div>
    </main>
  );
}

/** What any route shows when loading or rendering it failed. */
export function ErrorPage({ error }: { error: unknown }) {
  const notFound = isRouteErrorResponse(error) && error.status === 404;

  useEffect(() => {
    if (!notFound) reportOnce(error);
  }, [error, notFound]);

  if (notFound) {
    return (
      <ErrorLayout title="This page doesn't exist" text="The link may be old or mistyped.">
        <ActionButton onClick={() => window.location.assign("/")}>Go to Quillmere</ActionButton>
      </ErrorLayout>
    );
  }
  return (
    <ErrorLayout
      title="Something went wrong"
      text="We've been told about it. Reload to try again, or log out and back in."
    >
      <ActionButton onClick={() => window.location.reload()}>Reload</ActionButton>
      <ActionButton variant="secondary" onClick={() => window.location.assign("/login")}>
        Log out
      </ActionButton>
    </ErrorLayout>
  );
}
