import { addressPartLabel, addressParts, type AddressPart, type AddressParts } from "../../../lib/compliance";
import { TextInput } from "../../../ui/foundations/fields";

/** The parts an address in the country asks for: street and suburb on their own lines, the rest on one. */
export function AddressFields({ iso, parts, onChange, disabled }: { iso: string; parts: AddressParts; onChange: (part: AddressPart, value: string) => void; disabled?: boolean }) {
  const asked = addressParts(iso);
  const input = (part: AddressPart) => (
    <TextInput
      key={part}
      look="field"
      aria-label={addressPartLabel(part, iso)}
      placeholder={addressPartLabel(part, iso)}
      value={parts[part] ?? ""}
      disabled={disabled}
      onChange={(e) => onChange(part, e.target.value)}
    />
  );
  const own = asked.filter((p) => p === "street" || p === "street_secondary");
  const rest = asked.filter((p) => p !== "street" && p !== "street_secondary");
  return (
    <div className="flex flex-col gap-2" data-address-fields={iso}>
      {own.map((p) => input(p))}
      <div className="flex gap-2">
        {rest.map((p) => (
          <div key={p} className={p === "postal_code" ? "w-[110px] shrink-0" : "min-w-0 flex-1"}>
            {input(p)}
          </div>
        ))}
      </div>
    </div>
  );
}
