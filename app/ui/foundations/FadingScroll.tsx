import { useCallback, useLayoutEffect, useRef, useState, type HTMLAttributes } from "react";
import { cn } from "./cn";

/** Which edges have content hidden beyond them (more than 1 px). */
export function fadeEdges(scrollTop: number, scrollHeight: number, clientHeight: number) {
  return { top: scrollTop > 1, bottom: scrollHeight - clientHeight - scrollTop > 1 };
}

const fadeMask = (top: boolean, bottom: boolean) => {
  if (!top && !bottom) return undefined;
  const start = top ? "transparent 0, black 16px" : "black 0";
  const end = bottom ? "black calc(100% - 16px), transparent 100%" : "black 100%";
  return `linear-gradient(to bottom, ${start}, ${end})`;
};

/** A scrolling area that fades out its top and bottom 16 px while there is more to see there. */
export function FadingScroll({ className, children, style, onScroll, ...rest }: HTMLAttributes<HTMLDivElement>) {
  const ref = useRef<HTMLDivElement>(null);
  const [edges, setEdges] = useState({ top: false, bottom: false });

  const measure = useCallback(() => {
    const el = ref.current;
    if (!el) return;
    const next = fadeEdges(el.scrollTop, el.scrollHeight, el.clientHeight);
    setEdges((prev) => (prev.top === next.top && prev.bottom === next.bottom ? prev : next));
  }, []);

  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    Array.from(el.children).forEach((child) => observer.observe(child));
    const mutations = new MutationObserver(() => {
      observer.disconnect();
      observer.observe(el);
      Array.from(el.children).forEach((child) => observer.observe(child));
      measure();
    });
    mutations.observe(el, { childList: true });
    return () => {
      observer.disconnect();
      mutations.disconnect();
    };
  }, [measure]);

  const mask = fadeMask(edges.top, edges.bottom);
  return (
    <div
      ref={ref}
      className={cn("overflow-y-auto", className)}
      data-fade-top={edges.top || undefined}
      data-fade-bottom={edges.bottom || undefined}
      style={{ ...style, maskImage: mask, WebkitMaskImage: mask }}
      onScroll={(e) => {
        measure();
        onScroll?.(e);
      }}
      {...rest}
    >
      {children}
    </div>
  );
}
