// The sender's synced templates, and the outbound template messages that
// tell which values went last time.
import { Q } from "@nozbe/watermelondb";
import { map } from "rxjs";
import { useMemo } from "react";
import { database, observeAllColumns, useObservableRecords } from "../../../../lib/db";
import { templateFromRow, type Template } from "../model/template";

type Raw = Record<string, unknown>;
const raws = (rows: readonly { _raw: unknown }[]): Raw[] => rows.map((r) => ({ ...(r._raw as Raw) }));

export function useSenderTemplates(senderId: string | null): { templates: Template[]; loaded: boolean } {
  const { records, loaded } = useObservableRecords<Raw>(senderId, (id) =>
    observeAllColumns(database.get("whatsapp_templates").query(Q.where("sender_id", id))).pipe(map(raws)),
  );
  const templates = useMemo(() => records.map(templateFromRow), [records]);
  return { templates, loaded };
}

export function useTemplateSends(senderId: string | null): Raw[] {
  return useObservableRecords<Raw>(senderId, (id) =>
    observeAllColumns(database.get("whatsapp_messages").query(Q.where("sender_id", id), Q.where("message_type", "template"), Q.where("direction", "outbound"))).pipe(map(raws)),
  ).records;
}
