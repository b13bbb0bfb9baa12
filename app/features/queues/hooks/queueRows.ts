// The stored queues with every column the queue screens read.
import { createTableStore, type CallQueue } from "../../../lib/db";

export const queueRowsStore = createTableStore<CallQueue>("call_queues", [
  "name",
  "emoji",
  "distribution",
  "ring_seconds",
  "greeting_sound_id",
  "hold_music_id",
  "announce_position",
  "announce_wait_time",
  "announcement_voice_id",
  "position_template",
  "wait_template",
  "max_wait_seconds",
  "max_size",
  "wrap_up_seconds",
  "member_user_ids",
  "agents",
]);
