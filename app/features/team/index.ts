// The team's settings: members, invitations, member groups and roles.
export { TeamTab } from "./components/TeamTab";
export { InviteDialog } from "./components/InviteDialog";
export { MemberGroupsTab } from "./components/MemberGroupsTab";
export { useTeamMembers } from "./hooks/useTeamMembers";
export { RolesTab } from "./components/RolesTab";
export { RolePage } from "./components/RolePage";
