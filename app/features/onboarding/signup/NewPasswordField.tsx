import { Field, TextInput } from "../../../ui/foundations/fields";

export const MIN_PASSWORD_LENGTH = 8;

interface NewPasswordFieldProps {
  label: string;
  value: string;
  onChange: (value: string) => void;
  name?: string;
  placeholder?: string;
}

/** A password being chosen: the browser may offer a generated one, and it holds the length the service asks for. */
export function NewPasswordField({ label, value, onChange, name, placeholder = "At least 8 characters" }: NewPasswordFieldProps) {
  return (
    <Field label={label}>
      {(id) => (
        <TextInput
          id={id}
          type="password"
          name={name}
          autoComplete="new-password"
          required
          minLength={MIN_PASSWORD_LENGTH}
          placeholder={placeholder}
          value={value}
          onChange={(e) => onChange(e.target.value)}
        />
      )}
    </Field>
  );
}
