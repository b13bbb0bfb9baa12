import { useNumberDetail, useNumberRefresh } from "../../../lib/numbers";
import type { NumberSetting } from "../../../lib/settings";
import { NotBuiltPane } from "../../../ui/foundations/NotBuilt";
import { NUMBER_SETTING_LABELS } from "../../../lib/settings/pageLabels";
import { SettingsDrillPage } from "../../../ui/settings";
import { AutoRepliesPage } from "./AutoRepliesPage";
import { BusinessHoursPage } from "./BusinessHoursPage";
import { DirectRingPage } from "./DirectRingPage";
import { SettingsLoading } from "./SettingsLoading";
import { SoundsPage } from "./SoundsPage";
import { StickyAgentPage } from "./StickyAgentPage";
import { VoicemailPage } from "./VoicemailPage";

/** A number's setting page; each shows "Loading…" until the number is stored. */
export function NumberSettingPage({ numberId, setting }: { numberId: string; setting: NumberSetting }) {
  const { detail } = useNumberDetail(numberId);
  useNumberRefresh(numberId);
  if (!detail) return <SettingsLoading />;
  switch (setting) {
    case "direct-ring":
      return <DirectRingPage numberId={numberId} />;
    case "sticky-agent":
      return <StickyAgentPage numberId={numberId} />;
    case "auto-replies":
      return <AutoRepliesPage numberId={numberId} />;
    case "business-hours":
      return <BusinessHoursPage numberId={numberId} />;
    case "sounds":
      return <SoundsPage numberId={numberId} />;
    case "voicemail":
      return <VoicemailPage numberId={numberId} />;
    default:
      // The receptionist comes with the receptionist settings.
      return (
        <SettingsDrillPage>
          <NotBuiltPane screen={NUMBER_SETTING_LABELS[setting]} />
        </SettingsDrillPage>
      );
  }
}
