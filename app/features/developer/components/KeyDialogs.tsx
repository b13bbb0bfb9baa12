import { useMemo, useState } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";
import { copyAndSay } from "../../../ui/foundations/clipboard";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { Field, TextInput } from "../../../ui/foundations/fields";
import { createKey } from "../api/keys";
import { offeredScopes, scopeLabel, startingScopes } from "../model/scopes";

/** "Create an API key": a name and what the key may do. */
export function CreateKeyDialog({ availableScopes, onClose, onCreated }: { availableScopes: string[] | null; onClose: () => void; onCreated: (token: string) => void }) {
  const offered = useMemo(() => offeredScopes(availableScopes), [availableScopes]);
  const [name, setName] = useState("");
  const [scopes, setScopes] = useState<string[]>(() => startingScopes(offered));
  const [sending, setSending] = useState(false);
  const ready = name.trim() !== "" && scopes.length > 0 && !sending;
  const toggle = (s: string) => setScopes((list) => (list.includes(s) ? list.filter((x) => x !== s) : [...list, s]));
  const create = async () => {
    if (!ready) return;
    setSending(true);
    const token = await createKey(name, offered.filter((s) => scopes.includes(s)));
    setSending(false);
    if (token !== null) onCreated(token);
  };
  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && onClose()}
      title="Create an API key"
      width={520}
      footer={
        <ActionButton disabled={!ready} onClick={() => void create()}>
          Create key
        </ActionButton>
      }
    >
      <form
        className="flex flex-col gap-4 p-4 text-[13px]"
        onSubmit={(e) => {
          e.preventDefault();
          void create();
        }}
      >
        <p>A key is how your own software signs in. It belongs to the workspace, not to you.</p>
        <Field label="Name">{(id) => <TextInput id={id} autoFocus maxLength={80} value={name} onChange={(e) => setName(e.target.value)} placeholder="e.g. Zapier integration" />}</Field>
        <fieldset className="flex flex-col gap-0.5">
          <legend className="mb-1 text-[12px] font-medium text-fg-muted">What it may do</legend>
          {offered.map((s) => (
            <label key={s} className="flex cursor-pointer items-start gap-2.5 rounded-md px-2 py-1.5 hover:bg-hover">
              <input type="checkbox" checked={scopes.includes(s)} onChange={() => toggle(s)} className="mt-0.5 accent-[var(--color-accent)]" aria-label={s} />
              <span className="flex flex-col">
                <span className="font-mono text-[12px]">{s}</span>
                <span className="text-[12px] text-fg-muted">{scopeLabel(s)}</span>
              </span>
            </label>
          ))}
        </fieldset>
        <button type="submit" hidden />
      </form>
    </DialogShell>
  );
}

/** "Copy your key": the token shown this once; closing forgets it. */
export function CopyKeyDialog({ token, onClose }: { token: string; onClose: () => void }) {
  const [copied, setCopied] = useState(false);
  const copy = async () => {
    if (await copyAndSay(token, { refused: "Could not copy. Select the key and copy it by hand." })) setCopied(true);
  };
  return (
    <DialogShell open onOpenChange={(open) => !open && onClose()} title="Copy your key" width={520} footer={<ActionButton onClick={onClose}>Done</ActionButton>}>
      <div className="flex flex-col gap-3 p-4 text-[13px]">
        <p>This is the only time we can show it. Store it somewhere your software can read, and nowhere else.</p>
        <div className="flex items-center gap-2">
          <code data-key-token="" className="min-w-0 flex-1 rounded-md border border-line bg-sunken px-2.5 py-1.5 font-mono text-[12px] break-all select-all">
            {token}
          </code>
          <ActionButton variant="secondary" onClick={() => void copy()}>
            {copied ? "Copied" : "Copy"}
          </ActionButton>
        </div>
        <p className="text-[12px] text-danger">Anyone with this key can send messages and spend money on your account.</p>
      </div>
    </DialogShell>
  );
}
