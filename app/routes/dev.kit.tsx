import { SettingsKitDemo } from "../features/settings";
import { KitPage } from "../ui/kit/KitPage";
import { StepAudioDemo } from "../ui/kit/soundsDemo";

export function meta() {
  return [{ title: "UI kit · Quillmere" }];
}

export default function DevKit() {
  return (
    <KitPage>
      <SettingsKitDemo />
      <StepAudioDemo />
    </KitPage>
  );
}
