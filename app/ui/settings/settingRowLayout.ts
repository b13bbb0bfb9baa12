/** How a setting row places its control. */
export type SettingRowLayout = "block" | "stacked" | "beside" | "inline";

/** Rows with a description put the control under the text in containers narrower than this. */
export const ROW_SIDE_BY_SIDE_MIN = 480;

export function settingRowLayout({ block, hasDescription, width }: { block?: boolean; hasDescription: boolean; width: number }): SettingRowLayout {
  if (block) return "block";
  if (!hasDescription) return "inline";
  return width >= ROW_SIDE_BY_SIDE_MIN ? "beside" : "stacked";
}
