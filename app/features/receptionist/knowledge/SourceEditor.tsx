// A knowledge source's editor: a text source's name and rich text, or a file
// source shown read-only with a way to open the file.
import { useRef, useState } from "react";
import { API_BASE_URL } from "../../../lib/api";
import * as toasts from "../../../ui/foundations/toastStore";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { TextInput } from "../../../ui/foundations/fields";
import { Icon } from "../../../ui/icons/Icon";
import { RichTextEditor } from "../../../ui/inputs/RichTextEditor";
import { EditorPanel } from "../shared/EditorPanel";
import type { WriteResult } from "../shared/guardedWrites";
import { openableAddress, openOutside } from "../shared/outsideLinks";
import { editorHtml, htmlIsEmpty, isPdf, type SourceItem } from "./sourceText";
import type { SourceBody } from "./useKnowledgeSources";

export interface SourceWrites {
  create(body: SourceBody): Promise<WriteResult>;
  update(id: string, body: Partial<SourceBody>): Promise<WriteResult>;
  remove(id: string): Promise<WriteResult>;
  saving: boolean;
}

export function SourceEditor({ source, writes, onClose }: { source: SourceItem | null; writes: SourceWrites; onClose: () => void }) {
  const [name, setName] = useState(source?.name ?? "");
  const [content, setContent] = useState(() => editorHtml(source));
  const isFile = source?.sourceType === "file";
  const opened = useRef({ name, content });
  const latest = useRef({ name, content });
  latest.current = { name, content };
  const dirty = () => !isFile && (latest.current.name !== opened.current.name || latest.current.content !== opened.current.content);

  const save = async () => {
    if (!name.trim() || htmlIsEmpty(content)) return toasts.error("Name and content are required");
    const body: SourceBody = { name: name.trim(), content, content_format: "html", ...(source ? {} : { source_type: "text" as const }) };
    const result = source ? await writes.update(source.id, body) : await writes.create(body);
    if (!result.success) return toasts.error(result.error);
    toasts.success(source ? "Source updated" : "Source added");
    onClose();
  };
  const remove = async () => {
    if (!source || !window.confirm(`Delete "${source.name}"? This removes it from every number.`)) return;
    const result = await writes.remove(source.id);
    if (!result.success) return toasts.error(result.error);
    toasts.success("Source deleted");
    onClose();
  };

  return (
    <EditorPanel
      label={source ? `Source ${source.name}` : "New knowledge source"}
      header={isFile ? <h2 className="truncate text-[18px] font-semibold">{name || "Untitled"}</h2> : <NameHeader name={name} onCommit={setName} />}
      onClose={onClose}
      onSave={isFile ? undefined : () => void save()}
      saving={writes.saving}
      onDelete={source ? () => void remove() : undefined}
      dirty={dirty}
    >
      {isFile && source ? (
        <FileView source={source} />
      ) : (
        <div className="min-h-[300px] flex-1" data-source-text="">
          <RichTextEditor value={content} onChange={setContent} tone="sunken" minHeight={320} placeholder="Write what the receptionist should know…" ariaLabel="Source content" />
        </div>
      )}
    </EditorPanel>
  );
}

/** The name as a heading; a click edits it, Enter or leaving commits, Escape cancels. */
function NameHeader({ name, onCommit }: { name: string; onCommit: (name: string) => void }) {
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(name);
  const cancelled = useRef(false);
  const commit = () => {
    if (!cancelled.current && text.trim()) onCommit(text.trim());
    cancelled.current = false;
    setEditing(false);
  };
  if (editing)
    return (
      <TextInput
        autoFocus
        aria-label="Source name"
        value={text}
        onChange={(e) => setText(e.target.value)}
        onBlur={commit}
        onKeyDown={(e) => {
          if (e.key === "Enter") {
            e.preventDefault();
            commit();
          } else if (e.key === "Escape") {
            e.preventDefault();
            e.stopPropagation();
            cancelled.current = true;
            setEditing(false);
          }
        }}
        className="text-[18px] font-semibold"
      />
    );
  return (
    <PlainButton
      onClick={() => {
        cancelled.current = false;
        setText(name);
        setEditing(true);
      }}
      className="max-w-full truncate rounded-md px-1 text-left text-[18px] font-semibold hover:bg-hover"
      aria-label={`Rename ${name || "Untitled"}`}
    >
      {name || "Untitled"}
    </PlainButton>
  );
}

function FileView({ source }: { source: SourceItem }) {
  const open = () => {
    const address = openableAddress(source.file?.url, API_BASE_URL);
    if (!address) return toasts.error("This file's address cannot be opened");
    openOutside(address);
  };
  return (
    <div className="flex flex-col items-start gap-3 rounded-lg border border-line p-4" data-source-file="">
      <span className="flex items-center gap-2 text-[14px] font-medium">
        <Icon name={isPdf(source.file) ? "fileText" : "note"} size={18} />
        {source.file?.name}
      </span>
      <p className="text-[13px] text-fg-muted">Your receptionist reads this file as it was uploaded. Upload it again to change it.</p>
      <ActionButton variant="secondary" onClick={open}>
        Open file
      </ActionButton>
    </div>
  );
}
