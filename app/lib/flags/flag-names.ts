/**
 * Every flag the service's runtime configuration can turn on. Each is off
 * until the service says otherwise. Names ending in "_mobile" or beginning
 * with "use_native_" belong to other clients of the service: the pages carry
 * them but read none of them.
 */
export const FLAG_NAMES = [
  "enable_ai_receptionist",
  "enable_desk_phones",
  "enable_desk_phone_ring_targets",
  "enable_sms_sending",
  "enable_mms_web",
  "enable_number_purchasing",
  "enable_team_invites",
  "enable_permission_primers",
  "enable_compliance_m1",
  "enable_compliance_m2",
  "enable_sms_registration_web",
  "enable_texting_entry_points_web",
  "enable_sender_ids_web",
  "enable_number_presence",
  "enable_rich_flow_steps_web",
  "enable_conversation_assignment",
  "enable_activity_feed",
  "enable_teammate_calls",
  "enable_teammate_rooms_web",
  "enable_comment_mentions",
  "enable_comment_faces_web",
  "enable_call_queues",
  "enable_auto_replies",
  "enable_whatsapp_web",
  "enable_whatsapp_pstn_ring",
  "enable_public_api_web",
  "enable_receptionist_skills",
  "enable_custom_tools",
  "enable_calendar_booking",
  "enable_byo_trunks",
  "enable_receptionist_preview",
  "enable_ask",
  "enable_setup_window_web",
  "enable_get_app_banner_web",
  "enable_connection_status_web",
  "enable_sidebar_rail_web",
  "enable_dark_mode_web",
  "enable_analytics_cards_web",
  "enable_roles",
  "enable_extensions",
  "enable_last_agent_node",
  "enable_ring_step_sound",
  "enable_speech_speed",
  "enable_special_dates",
  "enable_conversation_multi_select_web",
  "enable_stacked_call_player",
  "enable_inbox",
  "enable_reactions",
  "enable_custom_voice",
  "enable_number_emoji_mobile",
  "enable_rooms_mobile",
  "enable_inbox_header_mobile",
  "enable_snippets_mobile",
  "enable_call_notes_mobile",
  "enable_analytics_mobile",
  "show_conversation_activities",
  "show_sms_enable_prompt",
  "use_native_conversation_list_view",
  "use_native_message_list_view",
  "use_native_comment_list_view",
  "use_native_new_call_view",
  "use_native_contacts_view",
  "use_native_dial_view",
  "enable_desktop_ring_toast",
  "dev_tools_enabled",
] as const;

export type FlagName = (typeof FLAG_NAMES)[number];

export type FlagMap = Record<FlagName, boolean>;

const known: ReadonlySet<string> = new Set(FLAG_NAMES);

export function isFlagName(name: string): name is FlagName {
  return known.has(name);
}

/** Every flag at its default: off. */
export function defaultFlags(): FlagMap {
  return Object.fromEntries(FLAG_NAMES.map((name) => [name, false])) as FlagMap;
}
