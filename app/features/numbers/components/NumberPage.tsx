import { useEffect, useState } from "react";
import { Q } from "@nozbe/watermelondb";
import { database, useObservableCount } from "../../../lib/db";
import { useFlag } from "../../../lib/flags";
import { useNumberDetail, useNumberRefresh, useNumberUpdates, type NumberDetail } from "../../../lib/numbers";
import { usePermissions } from "../../../lib/profile";
import { useSettingsPlace, type NumberSetting } from "../../../lib/settings";
import { TextInput } from "../../../ui/foundations/fields";
import { error as toastError, toastResult } from "../../../ui/foundations/toastStore";
import { EmojiField } from "../../../ui/pickers/EmojiField";
import { SettingRow, SettingsDrillPage } from "../../../ui/settings";
import { HeldNumberNotice } from "../../compliance";
import { TextingRow } from "./TextingRow";
import { numberLocks } from "../locks";
import { AvatarStack } from "./AvatarStack";
import { ConfigureButton, SavingSelect, SavingSwitch } from "./controls";
import { SettingsLoading } from "./SettingsLoading";

function useHasReceptionist(numberId: string): boolean {
  return (
    useObservableCount(`num-receptionist:${numberId}`, () => database.get("ai_receptionists").query(Q.where("phone_number_id", numberId)).observeCount(false)).count > 0
  );
}

function NameField({ detail, disabled, save }: { detail: NumberDetail; disabled: boolean; save: (name: string) => Promise<boolean> }) {
  const [text, setText] = useState(detail.name);
  useEffect(() => {
    setText(detail.name);
  }, [detail.name]);
  const commit = async () => {
    const trimmed = text.trim();
    if (trimmed === "" || trimmed === detail.name) {
      setText(detail.name);
      return;
    }
    if (!(await save(trimmed))) setText(detail.name);
  };
  return (
    <TextInput
      look="field"
      aria-label="Name"
      className="w-[260px]"
      value={text}
      disabled={disabled}
      placeholder="Number"
      onChange={(e) => setText(e.target.value)}
      onBlur={() => void commit()}
      onKeyDown={(e) => {
        if (e.key === "Enter") (e.target as HTMLInputElement).blur();
      }}
    />
  );
}

export function NumberPage({ numberId }: { numberId: string }) {
  const { detail } = useNumberDetail(numberId);
  useNumberRefresh(numberId);
  const updates = useNumberUpdates(numberId, { guard: false });
  const permissions = usePermissions();
  const { navigate } = useSettingsPlace();
  const hasReceptionist = useHasReceptionist(numberId);
  const receptionistOn = useFlag("enable_ai_receptionist");
  const autoRepliesOn = useFlag("enable_auto_replies");
  if (!detail) return <SettingsLoading />;

  const noun = detail.isWhatsApp ? "this sender" : "this number";
  const locks = numberLocks(permissions, { callFlowEnabled: detail.callFlowEnabled, isWhatsApp: detail.isWhatsApp, hasReceptionist });
  const openSetting = (setting: NumberSetting) => navigate.open({ kind: "number-setting", numberId, setting });
  const update = (body: Record<string, unknown>) => updates.updatePhoneNumber(body);

  return (
    <SettingsDrillPage heading={detail.name || detail.display || "Number"}>
      <div className="flex max-w-[720px] flex-col gap-6" data-number-page={numberId}>
        <p className="text-[13px] text-fg-muted">{detail.display}</p>
        {detail.held && <HeldNumberNotice />}
        {!detail.isWhatsApp && (
          <div className={locks.line ? "pointer-events-none opacity-50" : undefined} inert={locks.line ? true : undefined} data-emoji-block="">
            <EmojiField emoji={detail.emoji} fallback="☎️" onPick={(emoji) => void update({ emoji }).then((r) => r.success || toastError(r.error))} />
          </div>
        )}
        <div className="flex flex-col divide-y divide-line">
          <SettingRow
            title="Name"
            description="This name is associated with your number and helps identify it within the phone system."
            disabledReason={locks.line}
            control={<NameField detail={detail} disabled={Boolean(locks.line)} save={(name) => toastResult(update({ name }), "Name updated")} />}
          />
          <SettingRow
            title="Users"
            description="These are the users who can access this number and use it to make phone calls."
            disabledReason={locks.line}
            control={
              <AvatarStack
                faces={detail.users.map((u) => ({ key: u.user_id, name: u.name, email: u.email, photoUrl: u.profile_photo_url }))}
                max={8}
                label={detail.users.length === 0 ? "Add users" : "Manage users"}
                onClick={() => navigate.openDialog({ kind: "users", numberId })}
              />
            }
          />
          {!detail.isWhatsApp && <TextingRow numberId={numberId} />}
          <SettingRow
            title="Accept incoming calls"
            description={`If disabled, all calls to ${noun} will be automatically rejected.`}
            disabledReason={locks.line}
            control={
              <SavingSwitch stored={detail.acceptCalls} label="Accept incoming calls" write={(status) => update({ status })} toasts={["Accepting incoming calls", "Incoming calls rejected"]} />
            }
          />
          <SettingRow
            title="Automatically record calls"
            description={`If disabled, calls to ${noun} will not be recorded.`}
            disabledReason={locks.line}
            control={
              <SavingSwitch
                stored={detail.autoRecord}
                label="Automatically record calls"
                write={(on) => update({ auto_call_recording: on })}
                toasts={["Call recording enabled", "Call recording disabled"]}
              />
            }
          />
          <SettingRow
            title="Business Hours"
            description="This schedule indicates when your business is available to receive calls and messages."
            disabledReason={locks.callFlows}
            control={<ConfigureButton onClick={() => openSetting("business-hours")} />}
          />
        </div>

        <section className="flex flex-col gap-1" aria-label="Ring settings">
          <h3 className="text-[14px] leading-[20px] font-semibold">Ring settings</h3>
          <p className="max-w-[448px] text-[12px] leading-[16px] text-fg-muted">
            Manage your ring behavior settings here to ensure your calls are directed appropriately and efficiently.
          </p>
          <div className="flex flex-col divide-y divide-line">
            <SettingRow
              title="Ring behavior"
              info="Whether callers reach your ring targets directly or go through a call flow first."
              disabledReason={locks.callFlows}
              control={
                <SavingSelect
                  stored={detail.callFlowEnabled ? "call_flow" : "direct"}
                  label="Ring behavior"
                  options={[
                    { key: "direct", label: "Direct" },
                    { key: "call_flow", label: "Call flow" },
                  ]}
                  write={(choice) => updates.updateCallFlow(choice === "call_flow")}
                  toast="Ring behavior updated"
                />
              }
            />
            {detail.callFlowEnabled ? (
              <SettingRow
                title="Call flow"
                info="Design the menu callers hear and where each key routes."
                disabledReason={locks.callFlows}
                control={<ConfigureButton onClick={() => navigate.openDialog({ kind: "call-flow", numberId })} />}
              />
            ) : (
              <SettingRow
                title="Direct ring"
                info="The announcement, ring strategy, targets, and no-answer fallback for direct calls."
                disabledReason={locks.line}
                control={<ConfigureButton onClick={() => openSetting("direct-ring")} />}
              />
            )}
          </div>
        </section>

        <div className="flex flex-col divide-y divide-line">
          {receptionistOn && (
            <SettingRow
              title="AI receptionist"
              description={
                detail.callFlowEnabled
                  ? "Set up the AI receptionist your call flow hands calls to."
                  : "Set up an AI receptionist to answer your calls, and choose when it should take over."
              }
              disabledReason={locks.receptionist}
              control={<ConfigureButton onClick={() => openSetting("receptionist")} />}
            />
          )}
          <SettingRow
            title="Voicemail"
            description={`This message is linked to ${noun} and helps identify it within the voice mail system.`}
            disabledReason={locks.perBranch}
            control={<ConfigureButton onClick={() => openSetting("voicemail")} />}
          />
          {autoRepliesOn && (
            <SettingRow
              title="Auto-replies"
              description="Text people back automatically when a call, voicemail or text goes unanswered."
              disabledReason={locks.autoReplies}
              control={<ConfigureButton onClick={() => openSetting("auto-replies")} />}
            />
          )}
          <SettingRow
            title="Sticky Agent"
            description="Configure sticky agents to ensure repeat callers are routed to the same agent who previously assisted them."
            disabledReason={locks.perBranch}
            control={<ConfigureButton onClick={() => openSetting("sticky-agent")} />}
          />
          <SettingRow
            title="Sounds"
            description="Customize your sound settings here to manage how your phone system handles incoming calls and notifications."
            disabledReason={locks.perBranch}
            control={<ConfigureButton onClick={() => openSetting("sounds")} />}
          />
        </div>
      </div>
    </SettingsDrillPage>
  );
}
