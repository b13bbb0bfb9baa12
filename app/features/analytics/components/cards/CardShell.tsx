import type { ReactNode } from "react";

/** The body of a card: header row with its title and an optional control, then the content. */
export function CardBody({ title, control, children }: { title: string; control?: ReactNode; children: ReactNode }) {
  return (
    <div className="flex h-full flex-col gap-3 p-4">
      <div className="flex min-h-8 items-center justify-between gap-3">
        <h3 className="text-[14px] leading-[20px] font-semibold">{title}</h3>
        {control}
      </div>
      <div className="min-w-0 flex-1">{children}</div>
    </div>
  );
}

export const EmptyLine = ({ text }: { text: string }) => <p className="py-8 text-center text-[13px] text-fg-muted">{text}</p>;
