import { Icon } from "../icons/Icon";
import { avatarFontSize, avatarInitial, avatarPalette, avatarPaletteIndex, neutralAvatarFill } from "./avatarRules";
import { cn } from "./cn";

interface AvatarProps {
  name?: string | null;
  email?: string | null;
  photoUrl?: string | null;
  teammate?: boolean;
  size?: number;
  className?: string;
}

export function Avatar({ name, email, photoUrl, teammate = false, size = 28, className }: AvatarProps) {
  const box = { width: size, height: size };
  if (photoUrl) {
    return (
      <span className={cn("relative inline-block shrink-0 overflow-hidden rounded-full", className)} style={box}>
        <img src={photoUrl} alt="" className="h-full w-full object-cover" />
        <span aria-hidden className="absolute inset-0 rounded-full ring-1 ring-black/10 ring-inset" />
      </span>
    );
  }
  const initial = avatarInitial(name, email);
  const pair = teammate && initial ? avatarPalette[avatarPaletteIndex(name, email)]! : null;
  // A teammate's colour pair has a dark form as well; the root's mode picks it through the variables.
  const colours = pair
    ? ({ "--av-fill": pair.lightFill, "--av-letter": pair.lightLetter, "--av-fill-dark": pair.darkFill, "--av-letter-dark": pair.darkLetter } as React.CSSProperties)
    : ({ "--av-fill": neutralAvatarFill, "--av-letter": "#fff", "--av-fill-dark": neutralAvatarFill, "--av-letter-dark": "#fff" } as React.CSSProperties);
  return (
    <span
      role="img"
      aria-label={name?.trim() || email || "Avatar"}
      data-initial={initial ?? undefined}
      className={cn(
        "inline-flex shrink-0 items-center justify-center rounded-full font-semibold select-none",
        "bg-[var(--av-fill)] text-[var(--av-letter)] dark:bg-[var(--av-fill-dark)] dark:text-[var(--av-letter-dark)]",
        className,
      )}
      style={{ ...box, ...colours, fontSize: avatarFontSize(size) }}
    >
      {initial ?? <Icon name="person" size={Math.round(size * 0.6)} />}
    </span>
  );
}
