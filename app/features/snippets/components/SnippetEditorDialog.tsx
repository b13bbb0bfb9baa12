import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { Field, TextInput } from "../../../ui/foundations/fields";
import { SegmentedControl } from "../../../ui/foundations/SegmentedControl";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { saveSnippet } from "../api/snippetOperations";
import { useWorkspaceNumbers, type WorkspaceNumber } from "../hooks/useSnippets";
import type { SnippetEntry, SnippetVisibility } from "../snippetShape";
import { smsCounterText } from "../smsLength";
import { FALLBACK_DEFAULT, FALLBACK_MAX, findVariableToken, insertVariable, matchVariables } from "../variableMenu";

export interface SnippetEditorProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The snippet being edited; a new one when absent. */
  snippet?: SnippetEntry | null;
  /** Name and message a new snippet starts with. */
  start?: { name: string; body: string };
}

const numberName = (n: WorkspaceNumber) => (!n.name || n.name === "Number" ? "—" : n.name);

export function SnippetEditorDialog({ open, onOpenChange, snippet, start }: SnippetEditorProps) {
  const numbers = useWorkspaceNumbers();
  const [name, setName] = useState("");
  const [body, setBody] = useState("");
  const [visibility, setVisibility] = useState<SnippetVisibility>("team");
  const [scope, setScope] = useState<"all" | "some">("all");
  const [ticked, setTicked] = useState<string[]>([]);
  const [saving, setSaving] = useState(false);
  const nameRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!open) return;
    setName(snippet?.name ?? start?.name ?? "");
    setBody(snippet?.body ?? start?.body ?? "");
    setVisibility(snippet?.visibility ?? "team");
    setScope(snippet && snippet.numberIds.length > 0 ? "some" : "all");
    setTicked(snippet?.numberIds ?? []);
    setSaving(false);
    const frame = requestAnimationFrame(() => nameRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [open, snippet, start]);

  const ready = name.trim() !== "" && body.trim() !== "" && (scope === "all" || ticked.length > 0) && !saving;

  const save = async () => {
    if (!ready) return;
    setSaving(true);
    const result = await saveSnippet(snippet?.id ?? null, { name, body, visibility, numberIds: scope === "all" ? [] : ticked });
    setSaving(false);
    if (!result.success) {
      showError(result.error);
      return;
    }
    showSuccess(snippet ? "Snippet updated" : "Snippet created");
    onOpenChange(false);
  };

  return (
    <DialogShell
      open={open}
      onOpenChange={onOpenChange}
      title={snippet ? "Edit snippet" : "New snippet"}
      width={520}
      footer={
        <div className="flex justify-end gap-2">
          <ActionButton variant="secondary" onClick={() => onOpenChange(false)}>
            Cancel
          </ActionButton>
          <ActionButton onClick={() => void save()} disabled={!ready}>
            {snippet ? "Save changes" : "Create snippet"}
          </ActionButton>
        </div>
      }
    >
      <div className="flex flex-col gap-4">
        <Field label="Name">
          {(id) => <TextInput id={id} ref={nameRef} value={name} maxLength={100} placeholder="e.g. Pricing" onChange={(e) => setName(e.target.value)} />}
        </Field>
        <Field label="Message" hint={smsCounterText(body)}>
          {(id) => <MessageBox id={id} value={body} onChange={setBody} />}
        </Field>
        <Field label="Visibility">
          {() => (
            <SegmentedControl
              ariaLabel="Visibility"
              value={visibility}
              onChange={setVisibility}
              options={[
                { value: "personal", label: "Just me" },
                { value: "team", label: "Whole team" },
              ]}
            />
          )}
        </Field>
        <Field label="Available on">
          {() => (
            <div className="flex flex-col gap-2">
              <SegmentedControl
                ariaLabel="Available on"
                value={scope}
                onChange={setScope}
                options={[
                  { value: "all", label: "All numbers" },
                  { value: "some", label: "Only these numbers" },
                ]}
              />
              {scope === "some" && (
                <div className="flex max-h-[160px] flex-col overflow-y-auto rounded-md border border-line">
                  {numbers.length === 0 ? (
                    <p className="px-3 py-2 text-[13px] text-fg-muted">No numbers yet</p>
                  ) : (
                    numbers.map((n) => (
                      <label key={n.id} className="flex cursor-pointer items-center gap-2 px-3 py-1.5 text-[13px] hover:bg-hover">
                        <input
                          type="checkbox"
                          className="accent-[var(--color-accent)]"
                          checked={ticked.includes(n.id)}
                          onChange={(e) => setTicked((list) => (e.target.checked ? [...list, n.id] : list.filter((x) => x !== n.id)))}
                        />
                        <span aria-hidden>{n.emoji ?? "📞"}</span>
                        <span className="font-medium">{numberName(n)}</span>
                        <span className="text-fg-muted">{displayNumber(n.e164)}</span>
                      </label>
                    ))
                  )}
                </div>
              )}
            </div>
          )}
        </Field>
      </div>
    </DialogShell>
  );
}

/** The message box with the variable menu that "{{" opens. */
function MessageBox({ id, value, onChange }: { id: string; value: string; onChange: (value: string) => void }) {
  const ref = useRef<HTMLTextAreaElement>(null);
  const [caret, setCaret] = useState(0);
  const [fallback, setFallback] = useState(FALLBACK_DEFAULT);
  const [highlight, setHighlight] = useState(0);
  const [dismissed, setDismissed] = useState<{ start: number; query: string } | null>(null);
  const token = findVariableToken(value, caret);
  const variables = token ? matchVariables(token.query) : [];
  const open = !!token && variables.length > 0 && !(dismissed && dismissed.start === token.start && dismissed.query === token.query);
  const current = Math.min(highlight, Math.max(0, variables.length - 1));
  const canPick = fallback.trim() !== "";

  useEffect(() => {
    setHighlight(0);
  }, [token?.query, token?.start]);

  const place = (text: string, at: number) => {
    onChange(text);
    setCaret(at);
    requestAnimationFrame(() => {
      ref.current?.focus();
      ref.current?.setSelectionRange(at, at);
    });
  };

  const pick = (key: string) => {
    if (!token || !canPick) return;
    const next = insertVariable(value, token, key, fallback);
    place(next.text, next.caret);
  };

  const onKeyDown = (e: KeyboardEvent) => {
    if (!open || e.nativeEvent.isComposing) return;
    if (e.key === "ArrowDown" || e.key === "ArrowUp") {
      e.preventDefault();
      const step = e.key === "ArrowDown" ? 1 : -1;
      setHighlight((current + step + variables.length) % variables.length);
    } else if (e.key === "Escape") {
      e.preventDefault();
      e.stopPropagation();
      setDismissed({ start: token!.start, query: token!.query });
    } else if (e.key === "Tab" || (e.key === "Enter" && !e.shiftKey)) {
      e.preventDefault();
      pick(variables[current]!.key);
    }
  };

  const track = () => setCaret(ref.current?.selectionStart ?? 0);

  return (
    <div className="relative">
      <textarea
        id={id}
        ref={ref}
        rows={4}
        maxLength={4000}
        value={value}
        placeholder="The message you keep retyping"
        onChange={(e) => {
          onChange(e.target.value);
          setCaret(e.target.selectionStart);
        }}
        onSelect={track}
        onKeyUp={track}
        onClick={track}
        onKeyDown={onKeyDown}
        className="w-full resize-none rounded-md border border-line-strong bg-surface px-3 py-2 text-[14px] text-fg outline-none placeholder:text-fg-subtle focus:border-accent focus:ring-2 focus:ring-accent/20"
      />
      {open && (
        <div role="dialog" aria-label="Insert a variable" className="absolute top-full right-0 left-0 z-30 mt-1 flex flex-col rounded-xl border border-line bg-raised shadow-pop">
          <p className="border-b border-line px-3 py-2 text-[12px] font-semibold text-fg-muted">Insert a variable</p>
          <div role="listbox" aria-label="Variables" className="flex flex-col p-1" onMouseDown={(e) => e.preventDefault()}>
            {variables.map((v, index) => (
              <button
                key={v.key}
                type="button"
                role="option"
                aria-selected={index === current}
                aria-disabled={!canPick}
                onMouseEnter={() => setHighlight(index)}
                onClick={() => pick(v.key)}
                className={cn("flex items-baseline justify-between gap-3 rounded-md px-2 py-1.5 text-left", index === current && "bg-hover", !canPick && "cursor-not-allowed opacity-60")}
              >
                <code className="text-[12px] font-medium">{`{{${v.key}}}`}</code>
                <span className="text-[12px] text-fg-muted">{v.description}</span>
              </button>
            ))}
          </div>
          <label className="flex items-center gap-2 border-t border-line px-3 py-2 text-[12px] text-fg-muted">
            If empty, say
            <TextInput
              look="field"
              value={fallback}
              maxLength={FALLBACK_MAX}
              placeholder={FALLBACK_DEFAULT}
              aria-invalid={!canPick}
              onChange={(e) => setFallback(e.target.value)}
              className={cn("flex-1", !canPick && "border-danger")}
            />
          </label>
        </div>
      )}
    </div>
  );
}
