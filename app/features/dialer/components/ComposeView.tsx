// The dial phase of the call window: "Call with" and the line chooser, the
// number, the keypad, and the contacts beside it on wide enough screens.
import { startTransition, useEffect, useState } from "react";
import { useStore } from "zustand";
import { CloseButton } from "../../../ui/foundations/buttons";
import { useMediaQuery } from "../../../ui/foundations/useMediaQuery";
import { dialledE164 } from "../../../lib/phone/dialledNumber";
import { playKeypadTone } from "../../calls/audio";
import { useDialerContext } from "../DialerProvider";
import { useDialKeys } from "../hooks/useDialKeys";
import { ContactsPanel } from "./ContactsPanel";
import { Keypad } from "./Keypad";
import { LineChooser } from "./LineChooser";
import { NumberDisplay } from "./NumberDisplay";

/** The viewport width from which the contacts sit beside the keypad. */
export const CONTACTS_BESIDE_QUERY = "(min-width: 808px)";

export function useContactsBeside(): boolean {
  return useMediaQuery(CONTACTS_BESIDE_QUERY);
}

export function ComposeView({ onClose, focusNumber = true }: { onClose?: () => void; focusNumber?: boolean }) {
  const dialer = useDialerContext();
  const { entry, lines } = dialer;
  const text = useStore(entry, (s) => s.text);
  const fieldError = useStore(entry, (s) => s.fieldError);
  const names = dialer.contactNames;
  const fromLine = lines.selected?.e164 ?? null;
  const e164 = text ? dialledE164(text, fromLine) : null;
  const contactName = e164 ? (names.get(e164) ?? null) : null;
  const beside = useContactsBeside();
  const close = onClose ?? dialer.close;
  // The keypad paints first; the contacts (a sort over the whole address book) fill in just after.
  const [contactsReady, setContactsReady] = useState(false);
  useEffect(() => {
    if (!beside) return;
    const id = requestAnimationFrame(() => startTransition(() => setContactsReady(true)));
    return () => cancelAnimationFrame(id);
  }, [beside]);

  useDialKeys(true, {
    remove: entry.remove,
    enter: () => void dialer.confirm(),
    paste: () => void dialer.paste(),
    type: entry.append,
    tone: playKeypadTone,
  });

  return (
    <div className="flex h-full min-h-0 w-full" data-compose-view="">
      <div className={beside ? "flex w-[410px] shrink-0 flex-col" : "flex min-w-0 flex-1 flex-col"}>
        <header className="flex items-center gap-2 px-4 pt-4 pb-2">
          <span className="text-[13px] text-fg-muted">Call with</span>
          <LineChooser lines={lines.lines} selectedId={lines.selected?.id ?? null} onSelect={(line) => lines.select(line.e164)} />
          <span className="flex-1" />
          {!beside && <CloseButton size={28} label="Close" onClick={close} />}
        </header>
        <div className="pt-6 pb-4">
          <NumberDisplay text={text} contactName={contactName} fromLine={fromLine} fieldError={fieldError} onChange={entry.setNumber} onEnter={() => void dialer.confirm()} autoFocus={focusNumber} />
        </div>
        <Keypad phase="dial" onTone={playKeypadTone} onKey={entry.append} onDelete={entry.remove} hasNumber={text.length > 0} onCall={() => void dialer.confirm()} />
      </div>
      {beside && (
        <div className="relative flex min-h-0 flex-1">
          {contactsReady ? <ContactsPanel onDial={dialer.dial} /> : <section aria-label="Contacts" className="h-full w-[350px] shrink-0 border-l border-line" />}
        </div>
      )}
      {beside && (
        <div className="absolute top-3 right-3">
          <CloseButton size={28} label="Close" onClick={close} />
        </div>
      )}
    </div>
  );
}
