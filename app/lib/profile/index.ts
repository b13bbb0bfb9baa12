// The signed-in user's profile and the permission set derived from it.
export { buildPermissions, type PermissionName, type Permissions } from "./buildPermissions";
export { parsePermissions, profileFromRow, type Profile } from "./profile";
export { clearProfile, refreshProfile, syncProfileFromAPIResponse, type ServiceProfile } from "./syncProfile";
export { profileTableStore, usePermissions, useProfile } from "./useProfile";
export { updateProfile, type ProfileFields } from "./updateProfile";
export { usePauseCalls, type PauseCalls, type PauseNotify } from "./usePauseCalls";
