import { forwardRef, useId, type InputHTMLAttributes, type ReactNode, type TextareaHTMLAttributes } from "react";
import { cn } from "./cn";

export type InputLook = "default" | "bordered" | "filled" | "pill" | "field";

export const inputLookClass: Record<InputLook, string> = {
  default: "h-9 rounded-md border border-line-strong bg-surface px-3 text-[14px]",
  bordered: "h-9 rounded-md border border-line-strong bg-transparent px-3 text-[14px]",
  filled: "h-9 rounded-md border border-transparent bg-sunken px-3 text-[14px]",
  pill: "h-7 rounded-full border border-line-strong bg-surface px-3 text-[13px]",
  field: "h-8 rounded-md border border-line bg-surface px-2.5 text-[13px]",
};

const inputBase =
  "w-full min-w-0 text-fg placeholder:text-fg-subtle outline-none transition focus:border-accent focus:ring-2 focus:ring-accent/20 disabled:cursor-not-allowed disabled:opacity-60";

export const TextInput = forwardRef<HTMLInputElement, InputHTMLAttributes<HTMLInputElement> & { look?: InputLook }>(
  function TextInput({ look = "default", className, type = "text", ...rest }, ref) {
    return <input ref={ref} type={type} className={cn(inputBase, inputLookClass[look], className)} {...rest} />;
  },
);

export const TextArea = forwardRef<HTMLTextAreaElement, TextareaHTMLAttributes<HTMLTextAreaElement>>(function TextArea(
  { className, ...rest },
  ref,
) {
  return (
    <textarea
      ref={ref}
      className={cn(inputBase, "h-[84px] resize-none rounded-md border border-line-strong bg-surface px-3 py-2 text-[14px]", className)}
      {...rest}
    />
  );
});

/** A label above its control; the control receives the label's id through render props when it needs one. */
export function Field({ label, children, className, hint }: { label: ReactNode; children: ReactNode | ((id: string) => ReactNode); className?: string; hint?: ReactNode }) {
  const id = useId();
  return (
    <div className={cn("flex flex-col gap-1.5", className)}>
      <label htmlFor={id} className="text-[12px] leading-[16px] font-medium text-fg-muted">
        {label}
      </label>
      {typeof children === "function" ? children(id) : children}
      {hint && <p className="text-[12px] leading-[16px] text-fg-subtle">{hint}</p>}
    </div>
  );
}

export function FooterPrompt({ text, actionLabel, onAction, disabled }: { text: ReactNode; actionLabel: string; onAction: () => void; disabled?: boolean }) {
  return (
    <p className="text-[13px] leading-[18px] text-fg-muted">
      {text}{" "}
      <button type="button" className="font-medium text-accent hover:underline disabled:cursor-not-allowed disabled:opacity-50" onClick={onAction} disabled={disabled}>
        {actionLabel}
      </button>
    </p>
  );
}
