import type { ReactNode } from "react";
import { MenuGroup, MenuGroupLabel, MenuItem, MenuSeparator } from "../../../ui/foundations/Menu";

export type QuestionKind = "buttons" | "list" | "link";

export interface AttachChoicesProps {
  openChooser: (accept?: string) => void;
  onContact: () => void;
  onTemplate?: () => void;
  onAskQuestion?: (kind: QuestionKind) => void;
}

const Item = ({ label, hint, onSelect }: { label: string; hint?: string; onSelect: () => void }) => (
  <MenuItem size={hint ? "tall" : "sm"} onSelect={onSelect}>
    <span className="flex flex-col">
      <span>{label}</span>
      {hint ? <span className="text-[12px] leading-[16px] text-fg-muted">{hint}</span> : null}
    </span>
  </MenuItem>
);

/** The WhatsApp composer's "Attach" menu: what to send, and questions to ask. */
export function AttachChoices({ openChooser, onContact, onTemplate, onAskQuestion }: AttachChoicesProps): ReactNode {
  return (
    <>
      <MenuGroup>
        <MenuGroupLabel>Send</MenuGroupLabel>
        <Item label="Photo or video" hint="Up to 16 MB" onSelect={() => openChooser("image/*,video/*")} />
        <Item label="Document" hint="Up to 25 MB" onSelect={() => openChooser("")} />
        <Item label="Contact" onSelect={onContact} />
        {onTemplate ? <Item label="Template" hint="Approved by Meta" onSelect={onTemplate} /> : null}
      </MenuGroup>
      {onAskQuestion ? (
        <>
          <MenuSeparator />
          <MenuGroup>
            <MenuGroupLabel>Ask</MenuGroupLabel>
            <Item label="Buttons" hint="Up to 3 answers" onSelect={() => onAskQuestion("buttons")} />
            <Item label="List" hint="Up to 10 options" onSelect={() => onAskQuestion("list")} />
            <Item label="Link button" onSelect={() => onAskQuestion("link")} />
          </MenuGroup>
        </>
      ) : null}
    </>
  );
}
