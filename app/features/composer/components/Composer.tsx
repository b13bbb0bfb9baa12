import { useCallback, useEffect, useId, useLayoutEffect, useRef, useState, type ClipboardEvent, type DragEvent, type KeyboardEvent, type ReactNode } from "react";
import { historySyncConnection } from "../../../lib/sync";
import { useTypingBeat, type SendTyping } from "../../../lib/presence";
import { cn } from "../../../ui/foundations/cn";
import { Menu } from "../../../ui/foundations/Menu";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { error as showError } from "../../../ui/foundations/toastStore";
import { MentionEditor, type MentionEditorHandle, type MentionPerson } from "../../../ui/mention-editor";
import { EmojiPicker } from "../../../ui/pickers/EmojiPicker";
import { SlashMenu, SnippetEditorDialog, useSlashMenu, useSnippets, type EditorStart, type SnippetContext } from "../../snippets";
import {
  DEFAULT_ATTACH_ACCEPT,
  MAX_ATTACHMENTS,
  MAX_ATTACHMENT_BYTES,
  acceptsType,
  dropOverlayText,
  sendLabel,
  takeFiles,
  tooLargeMessage,
  type Attachment,
} from "../attachments";
import { useReceivedStickers, type ReceivedSticker } from "../hooks/useReceivedStickers";
import type { VoiceDevice } from "../voice/recorderDevice";
import { MIC_BLOCKED_TEXT, useVoiceRecorder } from "../voice/useVoiceRecorder";
import { AttachmentPreviews } from "./AttachmentPreviews";
import { Glyph } from "./glyphs";
import { StickerGrid } from "./StickerGrid";
import { VoiceBar } from "./VoiceBar";

export interface SendOutcome {
  success: boolean;
  error?: string;
  /** On failure, what did not go (a send that stopped part way); the whole draft comes back without it. */
  unsent?: { text: string | null; files: readonly File[] };
}

export type { MentionPerson };

export interface ComposerProps {
  onSend: (text: string, files: File[]) => Promise<SendOutcome>;
  disabled?: boolean;
  /** The caller's own send is running. */
  busy?: boolean;
  placeholder?: string;
  enableAttach?: boolean;
  /** Accepted file types; empty accepts any file. */
  attachAccept?: string;
  /** An "Attach" menu instead of the single button; its items may open the file chooser for given types. */
  attachChoices?: (openChooser: (accept?: string) => void) => ReactNode;
  /** For typing notices. */
  conversationId?: string | null;
  snippets?: SnippetContext | null;
  /** Shown above the text. */
  notice?: ReactNode;
  /** Switches to the mention editor (comments). */
  mentionPeople?: readonly MentionPerson[];
  surface?: "white" | "grey";
  onSendVoiceNote?: (file: File) => Promise<SendOutcome>;
  onSendSticker?: (sticker: ReceivedSticker) => void | Promise<unknown>;
  /** Largest file a draft takes (the channel's own limit, or one by file type). */
  maxAttachmentBytes?: number | ((file: File) => number);
  /** Where typing beats go; the history-sync socket unless given. */
  sendTyping?: SendTyping;
  /** The microphone and encoder of voice notes (tests give their own). */
  voiceDevice?: VoiceDevice;
}

const defaultSendTyping: SendTyping = (conversationId, stopped) => historySyncConnection.sendTyping(conversationId, stopped);

let attachmentCount = 0;
const newAttachment = (file: File): Attachment => ({ id: `att-${++attachmentCount}`, file, url: URL.createObjectURL(file) });
const release = (list: readonly Attachment[]) => list.forEach((a) => URL.revokeObjectURL(a.url));

const hasFiles = (e: DragEvent) => Array.from(e.dataTransfer?.types ?? []).includes("Files");

export function Composer({
  onSend,
  disabled = false,
  busy = false,
  placeholder = "Message",
  enableAttach = false,
  attachAccept = DEFAULT_ATTACH_ACCEPT,
  attachChoices,
  conversationId,
  snippets: snippetContext = null,
  notice,
  mentionPeople,
  surface = "grey",
  onSendVoiceNote,
  onSendSticker,
  maxAttachmentBytes = MAX_ATTACHMENT_BYTES,
  sendTyping = defaultSendTyping,
  voiceDevice,
}: ComposerProps) {
  const [text, setTextState] = useState("");
  const [caret, setCaret] = useState(0);
  const [attachments, setAttachmentsState] = useState<Attachment[]>([]);
  const [sending, setSending] = useState(false);
  const [dragging, setDragging] = useState(false);
  const [emojiOpen, setEmojiOpen] = useState(false);
  const [editor, setEditor] = useState<EditorStart | null>(null);
  const [voiceSending, setVoiceSending] = useState(false);
  // Read by the send's continuation, which outlives the render it started in.
  const textRef = useRef("");
  const attachmentsRef = useRef<Attachment[]>([]);
  const sendingRef = useRef(false);
  const box = useRef<HTMLTextAreaElement>(null);
  const mentionEditor = useRef<MentionEditorHandle>(null);
  const fileInput = useRef<HTMLInputElement>(null);
  const pendingCaret = useRef<number | null>(null);
  const chooserAccept = useRef<string | undefined>(undefined);
  const dragDepth = useRef(0);
  const inputId = useId();

  const typing = useTypingBeat(conversationId, sendTyping);
  const voice = useVoiceRecorder({ device: voiceDevice });
  const mentions = mentionPeople !== undefined;
  const { snippets } = useSnippets();
  const stickers = useReceivedStickers(!!onSendSticker);

  const setText = useCallback((next: string) => {
    textRef.current = next;
    setTextState(next);
  }, []);
  const setAttachments = useCallback((next: Attachment[]) => {
    attachmentsRef.current = next;
    setAttachmentsState(next);
  }, []);

  /** A text change from the user: typing beats follow it. */
  const edit = (next: string, at: number) => {
    setText(next);
    setCaret(at);
    if (next === "") typing?.stop();
    else typing?.beat();
  };

  /** New text with the caret placed after the next paint. */
  const apply = (next: string, at: number) => {
    edit(next, at);
    pendingCaret.current = at;
  };

  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    // The text box grows with its content.
    el.style.height = "auto";
    el.style.height = `${Math.min(el.scrollHeight, 200)}px`;
    if (pendingCaret.current !== null) {
      const at = pendingCaret.current;
      pendingCaret.current = null;
      el.focus();
      el.setSelectionRange(at, at);
    }
  }, [text]);

  // Previews still held when the composer goes are released.
  useEffect(() => () => release(attachmentsRef.current), []);

  const menu = useSlashMenu({
    text,
    caret,
    context: mentions ? null : snippetContext,
    snippets,
    apply,
    openEditor: setEditor,
  });

  const attachOn = enableAttach && !disabled;
  const atCap = attachments.length >= MAX_ATTACHMENTS;

  const addFiles = (files: readonly File[], filter: boolean) => {
    const { taken, tooLarge } = takeFiles(files, { count: attachmentsRef.current.length, accept: attachAccept, filter, maxBytes: maxAttachmentBytes });
    if (tooLarge.length > 0) showError(tooLargeMessage(tooLarge, typeof maxAttachmentBytes === "number" ? maxAttachmentBytes : maxAttachmentBytes(tooLarge[0]!)));
    if (taken.length > 0) setAttachments([...attachmentsRef.current, ...taken.map(newAttachment)]);
  };

  const removeAttachment = (id: string) => {
    const gone = attachmentsRef.current.find((a) => a.id === id);
    if (gone) release([gone]);
    setAttachments(attachmentsRef.current.filter((a) => a.id !== id));
  };

  const submit = async () => {
    const trimmed = textRef.current.trim();
    const kept = attachmentsRef.current;
    if ((trimmed === "" && kept.length === 0) || disabled || busy || sendingRef.current) return;
    setText("");
    setCaret(0);
    mentionEditor.current?.clear();
    setAttachments([]);
    typing?.stop();
    sendingRef.current = true;
    setSending(true);
    let outcome: SendOutcome;
    try {
      outcome = await onSend(trimmed, kept.map((a) => a.file));
    } catch (error) {
      outcome = { success: false, error: error instanceof Error ? error.message : undefined };
    }
    sendingRef.current = false;
    setSending(false);
    if (outcome.success) {
      release(kept);
      return;
    }
    // Put back what did not go, without overwriting what was typed or added meanwhile.
    const backText = outcome.unsent ? (outcome.unsent.text ?? "") : trimmed;
    const unsentFiles = outcome.unsent ? new Set(outcome.unsent.files) : null;
    const back = unsentFiles ? kept.filter((a) => unsentFiles.has(a.file)) : kept;
    release(kept.filter((a) => !back.includes(a)));
    if (textRef.current === "" && backText !== "") {
      setText(backText);
      setCaret(backText.length);
    }
    const rich = mentionEditor.current;
    if (rich && rich.getText().trim() === "" && backText !== "") rich.setText(backText);
    if (attachmentsRef.current.length === 0) setAttachments(back);
    else release(back);
  };

  const onKeyDown = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    if (menu.onKeyDown(e)) return;
    if (e.key !== "Enter" || e.shiftKey) return;
    // An input method uses Enter to commit its text.
    if (e.nativeEvent.isComposing || e.keyCode === 229) return;
    e.preventDefault();
    void submit();
  };

  const onPaste = (e: ClipboardEvent<HTMLTextAreaElement>) => {
    if (!attachOn) return;
    const files = Array.from(e.clipboardData?.files ?? []).filter((f) => acceptsType(attachAccept, f.type));
    if (files.length === 0) return;
    e.preventDefault();
    addFiles(files, true);
  };

  const dragHandlers = attachOn
    ? {
        onDragEnter: (e: DragEvent) => {
          if (!hasFiles(e)) return;
          e.preventDefault();
          dragDepth.current += 1;
          setDragging(true);
        },
        onDragOver: (e: DragEvent) => {
          if (!hasFiles(e)) return;
          e.preventDefault();
          e.dataTransfer.dropEffect = "copy";
        },
        onDragLeave: (e: DragEvent) => {
          if (!hasFiles(e)) return;
          dragDepth.current = Math.max(0, dragDepth.current - 1);
          if (dragDepth.current === 0) setDragging(false);
        },
        onDrop: (e: DragEvent) => {
          if (!hasFiles(e)) return;
          e.preventDefault();
          dragDepth.current = 0;
          setDragging(false);
          addFiles(Array.from(e.dataTransfer.files), true);
        },
      }
    : {};

  useEffect(() => {
    if (!attachOn) {
      dragDepth.current = 0;
      setDragging(false);
    }
  }, [attachOn]);

  const openChooser = (accept?: string) => {
    chooserAccept.current = accept;
    const input = fileInput.current;
    if (!input) return;
    input.accept = accept ?? attachAccept;
    input.click();
  };

  const insertEmoji = (emoji: string) => {
    const el = box.current;
    const from = el?.selectionStart ?? caret;
    const to = el?.selectionEnd ?? from;
    const current = textRef.current;
    apply(current.slice(0, from) + emoji + current.slice(to), from + emoji.length);
  };

  const sendVoice = async () => {
    if (voice.state.kind !== "review" || !onSendVoiceNote || voiceSending) return;
    setVoiceSending(true);
    let outcome: SendOutcome;
    try {
      outcome = await onSendVoiceNote(voice.state.take.file);
    } catch (error) {
      outcome = { success: false, error: error instanceof Error ? error.message : undefined };
    }
    setVoiceSending(false);
    if (outcome.success) voice.sent();
  };

  const empty = text.trim() === "" && attachments.length === 0;
  const showRecord = !!onSendVoiceNote && empty && !mentions;
  const voiceActive = voice.state.kind === "recording" || voice.state.kind === "review";
  const sendDisabled = empty || disabled || busy || sending;
  const iconButton = "flex size-8 shrink-0 items-center justify-center rounded-full text-fg-muted transition hover:bg-hover hover:text-fg disabled:cursor-not-allowed disabled:opacity-40 disabled:hover:bg-transparent";

  const attachControl = enableAttach ? (
    attachChoices ? (
      <Menu
        side="top"
        trigger={
          <button type="button" aria-label="Attach" disabled={disabled || atCap} className={iconButton}>
            <Glyph name="paperclip" />
          </button>
        }
      >
        {attachChoices(openChooser)}
      </Menu>
    ) : (
      <Tooltip label={attachAccept.trim() ? "Attach photo" : "Attach a file"} side="top">
        <button type="button" aria-label={attachAccept.trim() ? "Attach photo" : "Attach a file"} disabled={disabled || atCap} onClick={() => openChooser()} className={iconButton}>
          <Glyph name="paperclip" />
        </button>
      </Tooltip>
    )
  ) : null;

  return (
    <div className="relative flex flex-col gap-2" data-composer="">
      {notice}
      {voice.state.kind === "blocked" && (
        <p role="alert" className="rounded-lg bg-danger-soft px-3 py-2 text-[12px] leading-[16px] text-danger">
          {MIC_BLOCKED_TEXT}
        </p>
      )}
      <div
        {...dragHandlers}
        className={cn(
          "relative flex flex-col rounded-2xl border border-line transition focus-within:border-line-strong",
          surface === "white" ? "bg-surface" : "bg-sunken",
          disabled && "opacity-60",
        )}
      >
        <SlashMenu menu={menu} />
        {dragging && (
          <div className="pointer-events-none absolute inset-0 z-20 flex items-center justify-center rounded-2xl border-2 border-dashed border-accent bg-accent-soft/90 text-[13px] font-medium text-accent">
            {dropOverlayText(attachAccept)}
          </div>
        )}
        {voiceActive ? (
          <VoiceBar state={voice.state} onStop={() => void voice.stop()} onDiscard={voice.discard} onSend={() => void sendVoice()} sending={voiceSending} />
        ) : (
          <>
            <AttachmentPreviews attachments={attachments} onRemove={removeAttachment} />
            {mentions ? (
              <div className="px-1.5 pt-1.5">
                <MentionEditor
                  ref={mentionEditor}
                  people={mentionPeople}
                  placeholder={placeholder}
                  disabled={disabled}
                  ariaLabel={placeholder}
                  onChange={(next) => edit(next, next.length)}
                  onSubmit={() => void submit()}
                  className="border-transparent bg-transparent focus-within:border-transparent"
                />
              </div>
            ) : (
              <label htmlFor={inputId} className="sr-only">
                {placeholder}
              </label>
            )}
            {!mentions && (
              <textarea
                id={inputId}
                ref={box}
                rows={1}
                value={text}
                placeholder={placeholder}
                disabled={disabled}
                onChange={(e) => edit(e.target.value, e.target.selectionStart)}
                onSelect={(e) => setCaret(e.currentTarget.selectionStart)}
                onKeyDown={onKeyDown}
                onPaste={onPaste}
                onBlur={menu.onBlur}
                className="max-h-[200px] min-h-[40px] w-full resize-none bg-transparent px-3.5 pt-2.5 pb-1 text-[14px] leading-[20px] text-fg outline-none placeholder:text-fg-subtle disabled:cursor-not-allowed"
              />
            )}
            <div className="flex items-center gap-0.5 px-1.5 pb-1.5">
              {attachControl}
              <EmojiPicker
                open={emojiOpen}
                onOpenChange={setEmojiOpen}
                onPick={insertEmoji}
                side="top"
                align="start"
                trigger={
                  <button type="button" aria-label="Insert emoji" title="Emoji" disabled={disabled} className={iconButton}>
                    <span className="text-[17px] leading-none grayscale-[0.2]" aria-hidden>
                      ☺
                    </span>
                  </button>
                }
                stickers={
                  onSendSticker ? (
                    <StickerGrid
                      stickers={stickers}
                      onPick={(sticker) => {
                        void onSendSticker(sticker);
                        setEmojiOpen(false);
                      }}
                    />
                  ) : undefined
                }
              />
              {snippetContext && !mentions && (
                <Tooltip label="Snippets" side="top">
                  <button type="button" aria-label="Insert a snippet" disabled={disabled} onMouseDown={(e) => e.preventDefault()} onClick={menu.insertTrigger} className={iconButton}>
                    <Glyph name="slash" size={16} />
                  </button>
                </Tooltip>
              )}
              <span className="flex-1" />
              {showRecord ? (
                <Tooltip label="Record a voice note" side="top">
                  <button type="button" aria-label="Record a voice note" disabled={disabled} onClick={() => void voice.start()} className={iconButton}>
                    <Glyph name="mic" />
                  </button>
                </Tooltip>
              ) : (
                <button
                  type="button"
                  onClick={() => void submit()}
                  disabled={sendDisabled}
                  className="inline-flex h-8 items-center gap-1.5 rounded-full bg-accent px-3.5 text-[13px] font-medium text-accent-fg transition hover:brightness-110 disabled:cursor-not-allowed disabled:opacity-40 disabled:hover:brightness-100"
                >
                  {sendLabel(attachments.length)}
                  <Glyph name="send" size={14} />
                </button>
              )}
            </div>
          </>
        )}
      </div>
      <input
        ref={fileInput}
        type="file"
        multiple
        hidden
        aria-hidden
        tabIndex={-1}
        data-composer-files=""
        onChange={(e) => {
          addFiles(Array.from(e.target.files ?? []), false);
          e.target.value = "";
        }}
      />
      {editor && <SnippetEditorDialog open onOpenChange={(open) => !open && setEditor(null)} start={editor} />}
    </div>
  );
}
