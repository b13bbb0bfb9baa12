// Filling a chosen template: its fields with where each value came from,
// the header file, the live preview and the send.
import { useEffect, useMemo, useRef, useState } from "react";
import { ActionButton } from "../../../../ui/foundations/buttons";
import { cn } from "../../../../ui/foundations/cn";
import { sendTemplate, uploadHeaderFile } from "../api";
import { changeTemplate, chooseTemplate, keepValue, leaveTemplateFlow, templateFlow } from "../flowStore";
import { useContactFacts } from "../hooks/useContactFacts";
import { useTemplateSends } from "../hooks/useSenderTemplates";
import { buildFields, type Field } from "../model/fields";
import { fillOf } from "../model/fill";
import { formState } from "../model/formState";
import { createHeaderUploader, refusal, type HeaderUpload } from "../model/headerMedia";
import { languageName } from "../model/languages";
import { previousSends } from "../model/previousSends";
import type { TemplateRow } from "../model/rows";
import { capitalised, mediaKind } from "../model/template";
import { rememberFill } from "../retry";
import type { WhatsappTarget } from "../target";
import { HeaderMediaZone } from "./HeaderMediaZone";
import { TemplateBubble } from "./TemplateBubble";

function useHeaderUpload(senderId: string) {
  const [upload, setUpload] = useState<HeaderUpload<File> | null>(null);
  const [error, setError] = useState<string | null>(null);
  const uploader = useMemo(
    () => createHeaderUploader<File>({ upload: (file) => uploadHeaderFile(senderId, file), onChange: setUpload, onError: (m) => setError(m || "Upload failed") }),
    [senderId],
  );
  const [pictureUrl, setPictureUrl] = useState<string | null>(null);
  useEffect(() => {
    const file = upload?.file;
    if (!file || !file.type.startsWith("image/") || typeof URL.createObjectURL !== "function") {
      setPictureUrl(null);
      return;
    }
    const url = URL.createObjectURL(file);
    setPictureUrl(url);
    return () => URL.revokeObjectURL(url);
  }, [upload?.file]);
  return { upload, error, setError, uploader, pictureUrl };
}

function SourceLabel({ field, onConfirm }: { field: Field; onConfirm: () => void }) {
  if (field.source.kind === "typed") return null;
  const tone = field.source.kind === "example" || field.source.kind === "outside" ? "text-amber-700" : field.source.kind === "none" ? "text-danger" : "text-fg-muted";
  return (
    <span className={cn("flex items-center gap-2 text-[11px]", tone)}>
      {field.source.label}
      {field.source.kind === "outside" ? (
        <button type="button" onClick={onConfirm} className="rounded-full border border-amber-300 px-1.5 font-medium text-amber-800 hover:bg-amber-50">
          Use it
        </button>
      ) : null}
    </span>
  );
}

export function TemplateForm({ target, row, language }: { target: WhatsappTarget; row: TemplateRow; language: string }) {
  const kept = templateFlow((s) => s.kept);
  const sendable = row.variants.filter((v) => v.sendable);
  const template = sendable.find((v) => v.language === language) ?? sendable[0] ?? row.variants[0]!;
  const contact = useContactFacts(target.customer.number, target.customer.name);
  const sendsRows = useTemplateSends(target.sender.id);
  const sends = useMemo(() => previousSends(sendsRows, template.name, target.conversationId), [sendsRows, template.name, target.conversationId]);
  const [now] = useState(() => new Date());
  const fields = useMemo(() => buildFields({ template, contact, sends, kept, now }), [template, contact, sends, kept, now]);
  const header = useHeaderUpload(target.sender.id);
  const media = mediaKind(template);
  const state = formState(template, fields, header.upload);
  const [sending, setSending] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const lastField = useRef<HTMLInputElement>(null);

  const send = async () => {
    if (!state.canSend || sending) return;
    setSending(true);
    const fill = fillOf(fields, header.upload?.status === "stored" ? header.upload.fileId : null);
    try {
      const sent = await sendTemplate(target.sender.id, template.id, target.customer.number, fill);
      rememberFill(sent.id, template.id, fill);
      leaveTemplateFlow();
    } catch (error) {
      setFailure(error instanceof Error ? error.message : "Failed to send the template");
      setSending(false);
    }
  };

  const chooseFile = (file: File) => {
    const refused = refusal(media ?? "document", file);
    if (refused) {
      header.setError(refused);
      return;
    }
    header.setError(null);
    header.uploader.choose(file);
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="flex items-center gap-2 border-b border-line pb-3">
        <span className="rounded-full bg-sunken px-2 text-[11px] leading-[20px] text-fg-muted">{capitalised(template.category.toLowerCase())}</span>
        {sendable.length > 1 ? (
          <select aria-label="Language" value={template.language} onChange={(e) => chooseTemplate(row.name, e.target.value)} className="h-7 rounded-md border border-line bg-surface px-1.5 text-[12px]">
            {sendable.map((v) => (
              <option key={v.language} value={v.language}>
                {languageName(v.language)}
              </option>
            ))}
          </select>
        ) : (
          <span className="text-[12px] text-fg-muted">{languageName(template.language)}</span>
        )}
        <span className="ml-auto" />
        <ActionButton variant="secondary" onClick={changeTemplate}>
          Change
        </ActionButton>
        <ActionButton variant="secondary" onClick={leaveTemplateFlow}>
          Back to the prompt
        </ActionButton>
      </div>
      <div className="flex min-h-0 flex-1 gap-4 pt-3">
        <div className="flex min-h-0 w-[360px] shrink-0 flex-col gap-3 overflow-y-auto pr-1">
          {media ? (
            <div className="flex flex-col gap-1">
              <HeaderMediaZone kind={media} file={header.upload ? { name: header.upload.file.name, status: header.upload.status } : null} onFile={chooseFile} onRemove={() => header.uploader.clear()} />
              {header.error ? (
                <span role="alert" className="text-[11px] text-danger">
                  {header.error}
                </span>
              ) : null}
            </div>
          ) : null}
          {fields.map((field, index) => (
            <label key={`${field.role}:${field.key}`} className="flex flex-col gap-1">
              <span className="flex items-center gap-1.5 text-[12px] font-medium">
                {field.label}
                {field.role === "body" ? <span className="rounded bg-sunken px-1 font-mono text-[11px] text-fg-muted">{`{{${field.key}}}`}</span> : null}
              </span>
              <span className="flex items-center rounded-md border border-line bg-surface focus-within:ring-2 focus-within:ring-accent/25">
                {field.prefix ? <span className="max-w-[160px] truncate pl-2 text-[12px] text-fg-subtle">{field.prefix}</span> : null}
                <input
                  ref={index === fields.length - 1 ? lastField : undefined}
                  aria-label={field.label}
                  value={field.value}
                  onChange={(e) => keepValue(field.key, e.target.value)}
                  onKeyDown={(e) => {
                    if (e.key === "Enter" && index === fields.length - 1) {
                      e.preventDefault();
                      void send();
                    }
                  }}
                  className="h-8 min-w-0 flex-1 bg-transparent px-2 text-[13px] outline-none"
                />
              </span>
              <SourceLabel field={field} onConfirm={() => keepValue(field.key, field.value)} />
            </label>
          ))}
          {fields.length === 0 && !media ? <span className="text-[13px] text-fg-muted">This template has nothing to fill.</span> : null}
        </div>
        <div className="flex min-w-0 flex-1 items-start justify-center rounded-lg bg-[#efeae2] dark:bg-[#14120f] p-4" aria-label="Template preview">
          <TemplateBubble template={template} fields={fields} headerFile={header.upload ? { name: header.upload.file.name, pictureUrl: header.pictureUrl } : null} stamp="now" />
        </div>
      </div>
      <div className="flex items-center gap-3 border-t border-line pt-3">
        {failure ? (
          <>
            <span role="alert" className="text-[12px] text-danger">
              {failure}
            </span>
            <ActionButton variant="secondary" onClick={changeTemplate}>
              Choose another
            </ActionButton>
          </>
        ) : (
          <span data-form-state={state.kind} className={cn("text-[12px]", state.kind === "ready" ? "text-success" : state.kind === "invalid" ? "text-danger" : "text-fg-muted")}>
            {state.text}
          </span>
        )}
        <span className="ml-auto" />
        <ActionButton disabled={!state.canSend || sending} onClick={() => void send()}>
          {sending ? "Sending…" : failure ? "Try again" : "Send template"}
        </ActionButton>
      </div>
    </div>
  );
}
