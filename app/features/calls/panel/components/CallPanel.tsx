// A call in the side panel: its facts, the recording, and tabs for the
// comments, the shared note, the transcript and the AI summary. The call is
// read from the local database and follows its changes.
import { useEffect, useRef, useState } from "react";
import { usePermissions } from "../../../../lib/profile";
import { useAudioClip } from "../../../../ui/audio";
import { SegmentedControl } from "../../../../ui/foundations/SegmentedControl";
import { CommentsPanel } from "../../../comments";
import { usePanelCall } from "../hooks/usePanelCall";
import { usePeople } from "../hooks/usePeople";
import type { PanelCall } from "../model/panelCall";
import type { PeopleDirectory } from "../model/people";
import { CallFacts } from "./CallFacts";
import { CallPlayer } from "./CallPlayer";
import { NotesTab, type NoteActions } from "./NotesTab";
import { TranscriptTab } from "./TranscriptTab";

export type CallPanelTab = "comments" | "notes" | "transcript" | "summary";

export interface CallPanelProps {
  /** The call's server id (its local id for a call not yet on the service). */
  serverId: string;
  /** The tab the opener asks for; a later request (a new `tab` or `request`) switches to it. */
  tab?: CallPanelTab;
  /** Changes with every request of the opener, so asking again for the same tab goes back to it. */
  request?: number;
  /** The other party's name as the opener shows it. */
  otherPartyName?: string | null;
  onClose(): void;
  noteActions?: NoteActions;
  now?: () => Date;
}

/** The other party as the panel names them: the opener's name, a saved contact, else the number. */
function otherPartyOf(call: PanelCall, given: string | null | undefined, people: PeopleDirectory): string {
  return (
    given?.trim() ||
    call.otherContactName ||
    (call.otherE164 ? people.contacts.get(call.otherE164) : undefined) ||
    call.otherFormatted ||
    (call.otherE164 ? people.formatNumber?.(call.otherE164) : null) ||
    "Unknown number"
  );
}

export function CallPanel({ serverId, tab: asked = "comments", request, otherPartyName, onClose, noteActions, now = () => new Date() }: CallPanelProps) {
  const { call, loaded } = usePanelCall(serverId);
  const people = usePeople();
  const { canPlayRecordings } = usePermissions();
  const [tab, setTab] = useState<CallPanelTab>(asked);

  // Follows the opener's later requests.
  useEffect(() => {
    setTab(asked);
  }, [asked, request]);

  // A call removed while shown closes its panel.
  const seen = useRef(false);
  useEffect(() => {
    if (call) seen.current = true;
    else if (loaded && seen.current) onClose();
  }, [call, loaded, onClose]);

  const recording = canPlayRecordings ? (call?.recording ?? null) : null;
  const clip = useAudioClip(recording?.url ?? null, call?.duration ?? 0);

  if (!call) {
    return loaded ? <p className="px-4 py-10 text-center text-[13px] text-fg-subtle">This call is not on this device.</p> : null;
  }

  const transcriptOn = canPlayRecordings && call.hasTranscript;
  const summaryOn = canPlayRecordings && call.summary !== null;
  // A tab that has nothing to show falls back to the comments.
  const shown: CallPanelTab = (tab === "transcript" && !transcriptOn) || (tab === "summary" && !summaryOn) ? "comments" : tab;

  return (
    <div className="flex h-full min-h-0 flex-col" data-call-panel={call.serverId || call.id}>
      <CallFacts call={call} people={people} now={now()} />
      {recording && <CallPlayer clip={clip} peaks={recording.peaks} />}
      <div className="border-b border-line px-4 pb-3">
        <SegmentedControl
          ariaLabel="Call tabs"
          size="sm"
          value={shown}
          onChange={setTab}
          options={[
            { value: "comments", label: "Comments" },
            { value: "notes", label: "Notes" },
            { value: "transcript", label: "Transcript", disabled: !transcriptOn },
            { value: "summary", label: "Summary", disabled: !summaryOn },
          ]}
        />
      </div>
      <div className="flex min-h-0 flex-1 flex-col" data-call-tab={shown}>
        {shown === "comments" && <CommentsPanel parentType="call_log" parentId={call.serverId} phoneNumberId={call.phoneNumberId} />}
        {shown === "notes" && (
          <div className="min-h-0 flex-1 overflow-y-auto">
            <NotesTab callLogId={call.serverId} people={people} actions={noteActions} now={now()} />
          </div>
        )}
        {shown === "transcript" && <TranscriptTab call={call} otherParty={otherPartyOf(call, otherPartyName, people)} onSeek={recording ? clip.seekToSeconds : null} />}
        {shown === "summary" && (
          <div className="min-h-0 flex-1 overflow-y-auto px-4 py-3">
            {call.summary ? <p className="text-[14px] leading-[20px] whitespace-pre-wrap text-fg">{call.summary}</p> : <p className="py-8 text-center text-[13px] text-fg-subtle">No summary available.</p>}
          </div>
        )}
      </div>
    </div>
  );
}
