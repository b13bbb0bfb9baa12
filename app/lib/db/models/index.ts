import { UserProfile, TeamUser, Session, Timezone, MemberGroup, TeamFile, Balance, Verification, Notification } from "./teamAndUser";
import { PhoneNumber, PhoneNumberBusinessHours, SenderId, ByoTrunk, ByoTrunkNumber } from "./phoneNumbers";
import { CallHistory, CallNote, CallQueue, RingTone, Sound, VoicemailConfig, CalendarConnection, DeskPhone } from "./callsAndSounds";
import { Contact, ContactNote } from "./contacts";
import { SmsMessage, WhatsappSender, WhatsappTemplate, WhatsappMessage, ChatMessage, Snippet } from "./messages";
import { Conversation, ConversationFolder, ConversationEvent, Reaction, Comment, ConversationSeen } from "./conversations";
import { AiReceptionist, CustomVoice, AiReceptionistCatalog, KnowledgeSource, Skill, CustomTool } from "./receptionist";
import { Webhook } from "./webhooks";
import { SyncHash } from "./reconcile";

export { UserProfile, TeamUser, Session, Timezone, MemberGroup, TeamFile, Balance, Verification, Notification, PhoneNumber, PhoneNumberBusinessHours, SenderId, ByoTrunk, ByoTrunkNumber, CallHistory, CallNote, CallQueue, RingTone, Sound, VoicemailConfig, CalendarConnection, DeskPhone, Contact, ContactNote, SmsMessage, WhatsappSender, WhatsappTemplate, WhatsappMessage, ChatMessage, Snippet, Conversation, ConversationFolder, ConversationEvent, Reaction, Comment, ConversationSeen, AiReceptionist, CustomVoice, AiReceptionistCatalog, KnowledgeSource, Skill, CustomTool, Webhook, SyncHash };

/** One model per table, registered with the database. */
export const modelClasses = [UserProfile, TeamUser, Session, Timezone, MemberGroup, TeamFile, Balance, Verification, Notification, PhoneNumber, PhoneNumberBusinessHours, SenderId, ByoTrunk, ByoTrunkNumber, CallHistory, CallNote, CallQueue, RingTone, Sound, VoicemailConfig, CalendarConnection, DeskPhone, Contact, ContactNote, SmsMessage, WhatsappSender, WhatsappTemplate, WhatsappMessage, ChatMessage, Snippet, Conversation, ConversationFolder, ConversationEvent, Reaction, Comment, ConversationSeen, AiReceptionist, CustomVoice, AiReceptionistCatalog, KnowledgeSource, Skill, CustomTool, Webhook, SyncHash];
