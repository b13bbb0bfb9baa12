/** A question the user asked, right-aligned in the outgoing-message colours. */
export function QuestionBubble({ text }: { text: string }) {
  return (
    <div data-question="" className="flex justify-end">
      <div className="max-w-[320px] rounded-[10px] px-3 py-2 text-[14px] leading-[20px] break-words whitespace-pre-wrap" style={{ background: "linear-gradient(167.5deg, #5aa8f0, #2f82e6)", color: "#fafaf9" }}>
        {text}
      </div>
    </div>
  );
}
