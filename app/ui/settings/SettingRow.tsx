import { useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { cn } from "../foundations/cn";
import { Tooltip } from "../foundations/Tooltip";
import { Icon } from "../icons/Icon";
import { settingRowLayout } from "./settingRowLayout";

interface SettingRowProps {
  title: ReactNode;
  /** Regular weight instead of medium. */
  plain?: boolean;
  info?: string;
  description?: ReactNode;
  control?: ReactNode;
  /** The control goes under the text whatever the width. */
  block?: boolean;
  /** Why the row cannot be changed: half opacity, no input, the reason as a tooltip. */
  disabledReason?: string | null;
}

/** Width of the row's container, measured as it changes. */
function useContainerWidth() {
  const ref = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const measure = () => setWidth(el.clientWidth);
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, []);
  return { ref, width };
}

export function SettingRow({ title, plain, info, description, control, block, disabledReason }: SettingRowProps) {
  const { ref, width } = useContainerWidth();
  const layout = settingRowLayout({ block, hasDescription: description !== undefined && description !== null, width });
  const disabled = Boolean(disabledReason);
  const text = (
    <div className="flex min-w-0 flex-col gap-0.5">
      <span className={cn("flex items-center gap-1 text-[13px] leading-[18px]", !plain && "font-medium")}>
        {title}
        {info && (
          <Tooltip label={info} size="prose">
            <span tabIndex={0} aria-label={info} className="inline-flex text-fg-subtle">
              <Icon name="eye" size={13} />
            </span>
          </Tooltip>
        )}
      </span>
      {description && <span className="max-w-[448px] text-[12px] leading-[16px] text-fg-muted">{description}</span>}
    </div>
  );
  const row = (
    <div ref={ref} data-layout={layout} data-disabled={disabled || undefined} className={cn("w-full", disabled && "opacity-50")}>
      <div className={cn("flex gap-2 py-3", layout === "beside" || layout === "inline" ? "flex-row items-center justify-between gap-4" : "flex-col")}>
        {text}
        {control && (
          <div className={cn("shrink-0", disabled && "pointer-events-none")} inert={disabled || undefined}>
            {control}
          </div>
        )}
      </div>
    </div>
  );
  if (!disabled) return row;
  return (
    <Tooltip label={disabledReason} side="top" size="prose">
      {row}
    </Tooltip>
  );
}

/** A title and description over a column of rows, with an optional action at the header's right. */
export function SettingGroup({ title, description, action, children }: { title: ReactNode; description?: ReactNode; action?: ReactNode; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-1">
      <div className="flex items-start justify-between gap-4">
        <div className="flex flex-col gap-0.5">
          <h3 className="text-[14px] leading-[20px] font-semibold">{title}</h3>
          {description && <p className="max-w-[448px] text-[12px] leading-[16px] text-fg-muted">{description}</p>}
        </div>
        {action}
      </div>
      <div className="flex flex-col divide-y divide-line">{children}</div>
    </section>
  );
}
