// The trunk dialogs: adding a trunk, where the carrier points, a new password.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";
import { CopyField } from "../../../ui/foundations/CopyField";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { Field, TextInput } from "../../../ui/foundations/fields";
import { SegmentedControl } from "../../../ui/foundations/SegmentedControl";
import { Switch } from "../../../ui/inputs/Switch";
import { addTrunk, changeTrunkPassword, signalingAddressQuery } from "../api/trunkActions";
import type { Trunk } from "../model/trunkLines";

const AUTH_TEXT = {
  ip: "Your carrier sends calls to a name we mint for this trunk, and allows our address on their side.",
  digest: "Your carrier gave you a username and password, and we register with them.",
} as const;

/** "Add a SIP trunk": every field starts empty each time it opens. */
export function AddTrunkDialog({ onClose, onAdded }: { onClose: () => void; onAdded: (trunk: { id: string | null; minted_host?: string | null }) => void }) {
  const [authKind, setAuthKind] = useState<"ip" | "digest">("ip");
  const [name, setName] = useState("");
  const [host, setHost] = useState("");
  const [username, setUsername] = useState("");
  // Kept in this dialog only; it is gone when the dialog closes.
  const [password, setPassword] = useState("");
  const [useSrtp, setUseSrtp] = useState(false);
  const [sending, setSending] = useState(false);
  const digest = authKind === "digest";
  const ready = name.trim() !== "" && host.trim() !== "" && (!digest || (username.trim() !== "" && password.trim() !== ""));
  const submit = async () => {
    if (!ready || sending) return;
    setSending(true);
    const trunk = await addTrunk({ name, host, authKind, username, password, useSrtp });
    setSending(false);
    if (trunk) onAdded(trunk);
  };
  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && onClose()}
      title="Add a SIP trunk"
      footer={
        <ActionButton disabled={!ready || sending} onClick={() => void submit()}>
          {sending ? "Adding…" : "Add trunk"}
        </ActionButton>
      }
    >
      <form
        className="flex flex-col gap-4 p-4"
        onSubmit={(e) => {
          e.preventDefault();
          void submit();
        }}
      >
        <div className="flex flex-col gap-2">
          <SegmentedControl ariaLabel="Authentication" value={authKind} onChange={setAuthKind} options={[{ value: "ip", label: "IP auth" }, { value: "digest", label: "Digest auth" }]} />
          <p className="text-[12px] leading-[16px] text-fg-muted">{AUTH_TEXT[authKind]}</p>
        </div>
        <Field label="Name">{(id) => <TextInput id={id} autoFocus value={name} onChange={(e) => setName(e.target.value)} placeholder="e.g. Carrier main" />}</Field>
        <Field label={digest ? "SIP server" : "Send our calls to"}>{(id) => <TextInput id={id} value={host} onChange={(e) => setHost(e.target.value)} placeholder="sip.carrier.example" className="font-mono" />}</Field>
        {digest && (
          <>
            <Field label="Username">{(id) => <TextInput id={id} value={username} onChange={(e) => setUsername(e.target.value)} placeholder="100234" autoComplete="off" />}</Field>
            <Field label="Password">{(id) => <TextInput id={id} type="password" value={password} onChange={(e) => setPassword(e.target.value)} autoComplete="new-password" />}</Field>
          </>
        )}
        <div className="flex items-center justify-between gap-3">
          <div className="flex flex-col">
            <span className="text-[13px] font-medium">Encrypt calls (SRTP)</span>
            <span className="text-[12px] text-fg-muted">Only if your carrier supports it.</span>
          </div>
          <Switch checked={useSrtp} onChange={setUseSrtp} label="Encrypt calls (SRTP)" />
        </div>
        <button type="submit" hidden />
      </form>
    </DialogShell>
  );
}

/** The two values an IP trunk's carrier needs. */
export function CarrierFields({ mintedHost }: { mintedHost: string }) {
  const { data } = useQuery(signalingAddressQuery);
  return (
    <div className="flex flex-col gap-3">
      <CopyField label="Send your calls to" value={mintedHost} />
      <CopyField label="Allow this address" value={data?.signalingAddress ?? ""} />
    </div>
  );
}

/** "Point your carrier here", after adding an IP trunk or from "Connection details". */
export function CarrierDialog({ mintedHost, onClose }: { mintedHost: string; onClose: () => void }) {
  return (
    <DialogShell open onOpenChange={(open) => !open && onClose()} title="Point your carrier here" footer={<ActionButton onClick={onClose}>Done</ActionButton>}>
      <div className="flex flex-col gap-4 p-4 text-[13px]">
        <p>Paste this into your carrier's origination setting, and allow our address on their side. Calls arrive here the moment they do.</p>
        <CarrierFields mintedHost={mintedHost} />
        <p className="text-[12px] text-fg-muted">This name belongs to this trunk alone — it is how we know the call is yours when two workspaces share a carrier.</p>
      </div>
    </DialogShell>
  );
}

/** "Change password": the new one is sent as typed, with the trunk's username. */
export function ChangePasswordDialog({ trunk, onClose }: { trunk: Trunk; onClose: () => void }) {
  const [password, setPassword] = useState("");
  const [saving, setSaving] = useState(false);
  const save = async () => {
    if (password.trim() === "" || saving) return;
    setSaving(true);
    const done = await changeTrunkPassword(trunk.id, trunk.authUsername ?? "", password);
    setSaving(false);
    if (done) onClose();
  };
  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && onClose()}
      title="Change password"
      footer={
        <ActionButton disabled={password.trim() === "" || saving} onClick={() => void save()}>
          {saving ? "Saving…" : "Save and register"}
        </ActionButton>
      }
    >
      <form
        className="flex flex-col gap-4 p-4"
        onSubmit={(e) => {
          e.preventDefault();
          void save();
        }}
      >
        <Field label="Username">{(id) => <TextInput id={id} value={trunk.authUsername ?? ""} readOnly />}</Field>
        <Field label="New password">{(id) => <TextInput id={id} type="password" autoFocus value={password} onChange={(e) => setPassword(e.target.value)} autoComplete="new-password" />}</Field>
        <p className="text-[12px] text-fg-muted">We register again as soon as you save. Calls already connected are not affected.</p>
        <button type="submit" hidden />
      </form>
    </DialogShell>
  );
}
