// The dial phase's number entry: a number, the line it is called from, and
// Call. The dialer's own compose view takes this place when the home gives one.
import { useState } from "react";
import { Text } from "../../../ui/foundations/Text";
import { dialledE164 } from "../../../lib/phone/dialledNumber";

export function PlainCompose({ fromLine, onDial }: { fromLine: string | null; onDial(e164: string): void }) {
  const [text, setText] = useState("");
  const [invalid, setInvalid] = useState(false);
  const submit = () => {
    const e164 = dialledE164(text, fromLine);
    if (!e164) {
      setInvalid(true);
      return;
    }
    onDial(e164);
  };
  return (
    <form
      className="mx-auto flex w-full max-w-[360px] flex-1 flex-col items-stretch justify-center gap-3 px-6 pb-10"
      onSubmit={(event) => {
        event.preventDefault();
        submit();
      }}
    >
      <input
        aria-label="Phone number"
        inputMode="tel"
        value={text}
        placeholder="Enter a number"
        onChange={(event) => {
          setText(event.target.value.replace(/[^\d+*#]/g, ""));
          setInvalid(false);
        }}
        className="h-11 rounded-md border border-line-strong bg-surface px-3 text-center text-[20px] text-fg outline-none focus:border-accent"
      />
      {invalid && (
        <Text size="caption" role="alert" className="text-center text-danger">
          Enter a valid phone number
        </Text>
      )}
      <button type="submit" className="h-11 rounded-md bg-success text-[14px] font-medium text-white hover:brightness-110">
        Call
      </button>
    </form>
  );
}
