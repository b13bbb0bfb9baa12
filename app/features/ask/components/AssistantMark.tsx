import { Icon } from "../../../ui/icons/Icon";

/** The assistant's round mark beside its answers and in the landing header. */
export function AssistantMark({ size = 28 }: { size?: number }) {
  return (
    <span aria-hidden className="inline-flex shrink-0 items-center justify-center rounded-full text-white" style={{ width: size, height: size, background: "linear-gradient(135deg,#8b5cf6,#3b82f6)" }}>
      <Icon name="sparkle" size={Math.round(size * 0.58)} />
    </span>
  );
}
