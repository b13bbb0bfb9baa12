// The template flow's surface, mounted once: the picker, then the form of
// the chosen template.
import { DialogShell } from "../../../../ui/foundations/DialogShell";
import { chooseTemplate, leaveTemplateFlow, templateFlow } from "../flowStore";
import { useSenderTemplates } from "../hooks/useSenderTemplates";
import { templateRows } from "../model/rows";
import { TemplateForm } from "./TemplateForm";
import { TemplatePicker } from "./TemplatePicker";

export function WhatsappTemplateDialogs() {
  const { target, picking, chosen } = templateFlow();
  const { templates } = useSenderTemplates(target && chosen ? target.sender.id : null);
  const row = chosen ? templateRows(templates).find((r) => r.name === chosen.name) : undefined;
  const open = target !== null && (picking || chosen !== null);
  return (
    <DialogShell
      open={open}
      onOpenChange={(next) => {
        if (!next) leaveTemplateFlow();
      }}
      title={picking ? "Templates" : (row?.title ?? "Template")}
      width={picking ? 760 : 820}
      height={picking ? 560 : 600}
    >
      {target && picking ? <TemplatePicker target={target} onPick={(r) => chooseTemplate(r.name, r.variants[0]!.language)} /> : null}
      {target && chosen && row ? <TemplateForm key={row.name} target={target} row={row} language={chosen.language} /> : null}
    </DialogShell>
  );
}
