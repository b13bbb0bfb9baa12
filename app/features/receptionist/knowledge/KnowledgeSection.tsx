// The knowledge base: the team's sources with a switch per source for this
// number's receptionist, and the source editor.
import { useState } from "react";
import { activityLabel } from "../../../lib/time/relativeTime";
import { Icon } from "../../../ui/icons/Icon";
import { ListSection } from "../shared/ListSection";
import { SourceEditor } from "./SourceEditor";
import { isPdf, type SourceItem } from "./sourceText";
import { useKnowledgeSources } from "./useKnowledgeSources";

export function KnowledgeSection({ numberId }: { numberId: string }) {
  const data = useKnowledgeSources(numberId);
  const [open, setOpen] = useState<{ source: SourceItem | null } | null>(null);
  return (
    <>
      <ListSection
        title="Knowledge base"
        description="Turn on sources here to let your AI receptionist use them when answering callers."
        empty="No knowledge sources yet."
        addLabel="Add a knowledge source"
        onAdd={() => setOpen({ source: null })}
        rows={data.sources.map((s) => ({
          id: s.id,
          icon: <Icon name={s.sourceType === "file" && isPdf(s.file) ? "fileText" : "note"} size={18} />,
          title: s.name || "Untitled",
          subtitle: activityLabel(s.updatedAt),
          on: s.attached,
          switchLabel: `Use ${s.name || "Untitled"}`,
          onOpen: () => setOpen({ source: s }),
          onSwitch: (on) => data.setAttached(s.id, on),
        }))}
      />
      {open && <SourceEditor source={open.source} writes={data} onClose={() => setOpen(null)} />}
    </>
  );
}
