// Small pieces the sections share: a select row, a branch picker row.
import { Select } from "../../../../ui/foundations/Select";
import { SettingRow } from "../../../../ui/settings";
import { StepPicker } from "../StepPicker";
import type { BranchHandle } from "../branchHandle";

export function SelectRow({ title, description, value, options, onSelect }: { title: string; description?: string; value: string; options: readonly { key: string; label: string }[]; onSelect: (key: string) => void }) {
  return <SettingRow title={title} description={description} control={<Select value={value} options={options} onSelect={onSelect} ariaLabel={title} />} />;
}

export function BranchRow({ title, branch, branches }: { title: string; branch: string; branches: BranchHandle }) {
  return <SettingRow title={title} control={<StepPicker branch={branch} branches={branches} label={title} />} />;
}
