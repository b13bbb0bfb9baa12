import { SettingRow } from "../../../ui/settings";
import { useNumberDetail, useNumberUpdates } from "../../../lib/numbers";
import { STICKY_FAILURES, STICKY_RETRIES, STICKY_WINDOWS } from "../options";
import { SavingSelect, SavingSwitch } from "./controls";
import { SettingPageFrame } from "./SettingPageFrame";
import { SettingsLoading } from "./SettingsLoading";

export function StickyAgentPage({ numberId }: { numberId: string }) {
  const { detail } = useNumberDetail(numberId);
  const updates = useNumberUpdates(numberId, { guard: false });
  if (!detail) return <SettingsLoading />;
  const update = (body: Record<string, unknown>) => updates.updatePhoneNumber(body);
  const str = (n: number | null) => (n === null ? null : String(n));
  return (
    <SettingPageFrame title="Sticky Agent" description="Route repeat callers back to the agent who last helped them.">
      <SettingRow
        title="Enable sticky agent"
        description="When enabled, repeat callers are routed to the same agent who previously handled their call."
        control={<SavingSwitch stored={detail.stickyAgentEnabled} label="Enable sticky agent" write={(on) => update({ sticky_agent_enabled: on })} toasts={["Sticky agent enabled", "Sticky agent disabled"]} />}
      />
      <div className={detail.stickyAgentEnabled ? undefined : "pointer-events-none opacity-50"} inert={detail.stickyAgentEnabled ? undefined : true} data-routing="">
        <h3 className="pb-1 text-[13px] leading-[18px] font-semibold">Routing</h3>
        <div className="flex flex-col divide-y divide-line">
          <SettingRow
            title="Window"
            info="How long a caller stays linked to the agent who last helped them."
            control={<SavingSelect stored={str(detail.stickyAgentWindowSeconds)} options={STICKY_WINDOWS} label="Window" write={(v) => update({ sticky_agent_window_seconds: Number(v) })} toast="Window updated" />}
          />
          <SettingRow
            title="Max retry"
            info="How long to keep trying the sticky agent before giving up."
            control={<SavingSelect stored={str(detail.stickyAgentMaxRetrySeconds)} options={STICKY_RETRIES} label="Max retry" write={(v) => update({ sticky_agent_max_retry_seconds: Number(v) })} toast="Max retry updated" />}
          />
          <SettingRow
            title="On failure"
            info="What happens when the sticky agent can't be reached in time."
            control={<SavingSelect stored={detail.stickyAgentOnFailure} options={STICKY_FAILURES} label="On failure" write={(v) => update({ sticky_agent_on_failure: v })} toast="On-failure action updated" />}
          />
        </div>
      </div>
    </SettingPageFrame>
  );
}
