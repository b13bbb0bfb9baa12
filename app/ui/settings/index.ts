// The primitives every settings screen is built from.
export { Breadcrumb, type Crumb } from "./Breadcrumb";
export { PageHeader } from "./PageHeader";
export { SettingsListPage, SettingsListRow, RowActionsButton, type ListColumn } from "./SettingsListPage";
export { listEmptyText, type Noun } from "./listPageText";
export { RowActionsMenu } from "./RowActionsMenu";
export { matching, useListSearch, type ListFilter } from "./useListSearch";
export { SettingsSection, SettingsItem } from "./SettingsSection";
export { SettingRow, SettingGroup } from "./SettingRow";
export { settingRowLayout, ROW_SIDE_BY_SIDE_MIN, type SettingRowLayout } from "./settingRowLayout";
export { SettingsDrillPage } from "./SettingsDrillPage";
export { usePlaceCrumbs } from "./usePlaceCrumbs";
