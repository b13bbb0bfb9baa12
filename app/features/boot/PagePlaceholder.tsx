import type { ReactNode } from "react";
import { Text } from "../../ui/foundations/Text";

/** A plain page for a route whose screen is not part of the pages yet. */
export function PagePlaceholder({ title, children }: { title: string; children?: ReactNode }) {
  return (
    <main className="flex min-h-screen items-center justify-center bg-canvas px-6 text-fg">
      <div className="flex max-w-[420px] flex-col items-center gap-2 text-center">
        <h1 className="text-[20px] leading-[28px] font-semibold">{title}</h1>
        {children ?? <Text className="text-fg-muted">This page is not available in this version yet.</Text>}
      </div>
    </main>
  );
}
