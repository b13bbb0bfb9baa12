// The "Account" tab: photo, name and the sign-in e-mail.
import { useEffect, useRef, useState, type ReactNode } from "react";
import { useProfile, updateProfile } from "../../../lib/profile";
import { PageHeader } from "../../settings";
import { Avatar } from "../../../ui/foundations/Avatar";
import { PlainButton } from "../../../ui/foundations/buttons";
import { TextInput } from "../../../ui/foundations/fields";
import { NotBuiltControl } from "../../../ui/foundations/NotBuilt";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import { Icon } from "../../../ui/icons/Icon";
import { PhotoCropPanel } from "./PhotoCropPanel";
import { loadImage, PHOTO_ERROR } from "../model/cropPhoto";
import { useSelfMember } from "../hooks/useSelfMember";

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

function Row({ title, description, children }: { title: string; description?: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-2 border-b border-line py-4 last:border-b-0 sm:flex-row sm:items-center sm:justify-between sm:gap-6">
      <div className="flex min-w-0 flex-col gap-0.5">
        <span className="text-[13px] leading-[18px] font-medium">{title}</span>
        {description && <span className="text-[12px] leading-[16px] text-fg-muted">{description}</span>}
      </div>
      <div className="flex shrink-0 items-center gap-2 sm:w-[300px]">{children}</div>
    </div>
  );
}

const linkButton = "shrink-0 text-[13px] font-medium text-accent hover:underline disabled:opacity-50";

/** A text field with "save" while its value is worth sending. */
function SavedField({ label, type, stored, valid, send, done }: { label: string; type: "text" | "email"; stored: string; valid: (text: string) => boolean; send: (text: string) => Promise<{ success: boolean; error?: string }>; done: string }) {
  const [text, setText] = useState(stored);
  const [saved, setSaved] = useState(stored);
  useEffect(() => {
    setText(stored);
    setSaved(stored);
  }, [stored]);
  const trimmed = text.trim();
  const canSave = trimmed !== "" && trimmed !== saved && valid(trimmed);
  const save = async () => {
    const result = await send(trimmed);
    if (result.success) {
      setSaved(trimmed);
      showSuccess(done);
    } else showError(result.error ?? "Failed to update profile");
  };
  return (
    <>
      <TextInput aria-label={label} type={type} value={text} onChange={(e) => setText(e.target.value)} onKeyDown={(e) => e.key === "Enter" && canSave && void save()} className="min-w-0 flex-1" />
      {canSave && (
        <PlainButton className={linkButton} onClick={() => void save()}>
          save
        </PlainButton>
      )}
    </>
  );
}

export function AccountTab() {
  const profile = useProfile();
  const self = useSelfMember();
  const name = profile?.fullName ?? self?.name ?? "";
  const email = profile?.email ?? self?.email ?? "";
  const stored = profile?.profilePhotoUrl ?? self?.profilePhotoUrl ?? null;
  // The avatar shown: an optimistic photo while its save runs, else the stored one.
  const [shownPhoto, setShownPhoto] = useState<{ url: string | null } | null>(null);
  const photo = shownPhoto ? shownPhoto.url : stored;
  const [source, setSource] = useState<string | null>(null);
  const picker = useRef<HTMLInputElement>(null);

  // The picked image is released once it is no longer shown: replaced,
  // saved, cancelled, or the tab left.
  useEffect(() => {
    if (!source) return;
    return () => URL.revokeObjectURL(source);
  }, [source]);

  const pick = () => picker.current?.click();
  const onFile = async (file: File | undefined) => {
    if (picker.current) picker.current.value = "";
    if (!file) return;
    const url = URL.createObjectURL(file);
    // A file the browser cannot read as an image never reaches the crop.
    try {
      await loadImage(url);
    } catch {
      URL.revokeObjectURL(url);
      showError(PHOTO_ERROR);
      return;
    }
    setSource(url);
  };

  const savePhoto = async (dataUrl: string) => {
    setShownPhoto({ url: dataUrl });
    setSource(null);
    const result = await updateProfile({ profile_photo: dataUrl });
    setShownPhoto(null);
    if (result.success) showSuccess("Profile photo updated");
    else showError(result.error);
  };

  const removePhoto = async () => {
    setShownPhoto({ url: null });
    const result = await updateProfile({ profile_photo: "" });
    setShownPhoto(null);
    if (result.success) showSuccess("Photo removed");
    else showError(result.error);
  };

  const initialName = name || email;
  return (
    <div className="flex flex-col gap-6 pt-6">
      <PageHeader crumbs={[{ label: "Workspace" }, { label: "Account" }]} title="Account" description="Your photo, name, and the email you sign in with." />
      <div className="flex flex-col">
        <Row title="Avatar" description="Upload an image. Publicly visible to other team mates">
          <div className="relative">
            <PlainButton aria-label={photo ? "Change profile photo" : "Upload profile photo"} onClick={pick} className="group relative block size-16 overflow-hidden rounded-full">
              <Avatar name={initialName ? initialName : null} email={email} photoUrl={photo} size={64} />
              <span className="absolute inset-0 flex items-center justify-center bg-black/50 text-[12px] font-medium text-white opacity-0 transition-opacity group-hover:opacity-100">{photo ? "Change" : "Upload"}</span>
            </PlainButton>
            {photo && (
              <PlainButton aria-label="Remove profile photo" onClick={() => void removePhoto()} className="absolute -top-1 -right-1 flex size-5 items-center justify-center rounded-full border border-line bg-raised text-fg-muted shadow-sm hover:text-fg">
                <Icon name="close" size={12} />
              </PlainButton>
            )}
          </div>
          <PlainButton className={linkButton} onClick={pick}>
            change
          </PlainButton>
          <input ref={picker} type="file" accept="image/*" hidden data-photo-picker="" onChange={(e) => void onFile(e.target.files?.[0])} />
        </Row>
        <Row title="Name">
          <SavedField label="Name" type="text" stored={name} valid={() => true} send={(full_name) => updateProfile({ full_name })} done="Name updated" />
        </Row>
        <Row title="Email">
          <SavedField label="Email" type="email" stored={email} valid={(t) => EMAIL.test(t)} send={(text) => updateProfile({ email: text })} done="Email updated" />
        </Row>
        <Row title="Password">
          <TextInput aria-label="Password" readOnly value={"•".repeat(12)} className="min-w-0 flex-1" />
          <NotBuiltControl>
            <PlainButton className={linkButton}>change</PlainButton>
          </NotBuiltControl>
        </Row>
      </div>
      {source && <PhotoCropPanel source={source} onReplace={pick} onCancel={() => setSource(null)} onSave={savePhoto} />}
    </div>
  );
}
