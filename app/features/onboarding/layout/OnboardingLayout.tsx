import type { ReactNode } from "react";
import markUrl from "../../../assets/quillmere-q-mark.png";
import { cn } from "../../../ui/foundations/cn";
import { CoverPicture } from "./CoverPicture";

interface OnboardingLayoutProps {
  heading?: ReactNode;
  text?: ReactNode;
  children?: ReactNode;
  /** Pushed to the bottom of the left column. */
  footer?: ReactNode;
  /** Shown at the top right of the page (the log-out button). */
  corner?: ReactNode;
}

/**
 * The signed-out and onboarding pages' frame: the product mark, the page's
 * heading and text, its content and footer on the left; from medium screens
 * on, a panel in the primary colour with the cover picture on the right.
 */
export function OnboardingLayout({ heading, text, children, footer, corner }: OnboardingLayoutProps) {
  return (
    <div className="relative flex min-h-screen bg-canvas text-fg">
      {corner && <div className="absolute top-4 right-4 z-10">{corner}</div>}
      <main className="flex min-h-screen w-full flex-col px-6 py-8 md:max-w-[600px] md:px-12">
        <div className="flex items-center gap-2.5">
          <img src={markUrl} alt="" width={32} height={32} className="rounded-[8px]" />
          <span className="text-[17px] font-bold">Quillmere</span>
        </div>
        <div className="flex w-full max-w-[420px] flex-1 flex-col justify-center gap-6 py-10">
          {(heading || text) && (
            <div className="flex flex-col gap-2">
              {heading && <h1 className="text-[26px] leading-[34px] font-semibold tracking-tight">{heading}</h1>}
              {text && <p className="text-[14px] leading-[21px] text-fg-muted">{text}</p>}
            </div>
          )}
          {children}
        </div>
        {footer && <div className="mt-auto pt-6">{footer}</div>}
      </main>
      <aside aria-hidden className="hidden flex-1 items-center justify-center bg-accent p-12 text-white md:flex">
        <CoverPicture />
      </aside>
    </div>
  );
}

interface LayoutButtonProps {
  variant?: "primary" | "neutral";
  type?: "button" | "submit";
  disabled?: boolean;
  onClick?: () => void;
  children: ReactNode;
}

/** The layout's full-width button. */
export function LayoutButton({ variant = "primary", type = "button", disabled, onClick, children }: LayoutButtonProps) {
  return (
    <button
      type={type}
      disabled={disabled}
      onClick={onClick}
      className={cn(
        "inline-flex h-11 w-full items-center justify-center rounded-lg px-5 text-[15px] font-medium transition disabled:cursor-not-allowed disabled:opacity-50",
        variant === "primary" ? "bg-accent text-accent-fg enabled:hover:brightness-110" : "border border-line-strong bg-surface text-fg enabled:hover:bg-hover",
      )}
    >
      {children}
    </button>
  );
}
