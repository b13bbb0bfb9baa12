import { Fragment } from "react";
import { PlainButton } from "../foundations/buttons";
import { Icon } from "../icons/Icon";

export interface Crumb {
  label: string;
  /** A link back to that place; the last crumb has none. */
  onClick?: () => void;
}

/** Items separated by a chevron; the last one emphasised. */
export function Breadcrumb({ items }: { items: readonly Crumb[] }) {
  return (
    <nav aria-label="Breadcrumb">
      <ol className="flex min-w-0 flex-wrap items-center gap-1 text-[12px] leading-[16px] text-fg-muted">
        {items.map((item, i) => {
          const last = i === items.length - 1;
          return (
            <Fragment key={`${i}:${item.label}`}>
              {i > 0 && (
                <li aria-hidden className="flex items-center text-fg-subtle">
                  <Icon name="chevronRight" size={12} />
                </li>
              )}
              <li className="min-w-0 truncate">
                {last ? (
                  <span aria-current="page" className="font-medium text-fg">
                    {item.label}
                  </span>
                ) : item.onClick ? (
                  <PlainButton onClick={item.onClick} className="hover:text-fg hover:underline">
                    {item.label}
                  </PlainButton>
                ) : (
                  <span>{item.label}</span>
                )}
              </li>
            </Fragment>
          );
        })}
      </ol>
    </nav>
  );
}
