import { Model } from "@nozbe/watermelondb";
import type { ColumnProps } from "../schema/columns";
import { aiReceptionistsTable, customVoicesTable, aiReceptionistCatalogsTable, knowledgeSourcesTable, skillsTable, customToolsTable } from "../schema/receptionist";
import { defineColumns } from "./define";
import { decodeJson } from "./jsonRules";

export class AiReceptionist extends Model {
  static override table = aiReceptionistsTable.name;
}
export interface AiReceptionist extends ColumnProps<typeof aiReceptionistsTable.columns> {}
defineColumns(AiReceptionist, aiReceptionistsTable.columns);

export class CustomVoice extends Model {
  static override table = customVoicesTable.name;
}
export interface CustomVoice extends ColumnProps<typeof customVoicesTable.columns> {}
defineColumns(CustomVoice, customVoicesTable.columns);

export class AiReceptionistCatalog extends Model {
  static override table = aiReceptionistCatalogsTable.name;

  /** The catalogues as last fetched; null when the stored text is damaged. */
  getCatalogs(): unknown {
    const decoded = decodeJson(this.payload);
    return decoded === undefined ? null : decoded;
  }
}
export interface AiReceptionistCatalog extends ColumnProps<typeof aiReceptionistCatalogsTable.columns> {}
defineColumns(AiReceptionistCatalog, aiReceptionistCatalogsTable.columns);

export class KnowledgeSource extends Model {
  static override table = knowledgeSourcesTable.name;
}
export interface KnowledgeSource extends ColumnProps<typeof knowledgeSourcesTable.columns> {}
defineColumns(KnowledgeSource, knowledgeSourcesTable.columns);

export class Skill extends Model {
  static override table = skillsTable.name;
}
export interface Skill extends ColumnProps<typeof skillsTable.columns> {}
defineColumns(Skill, skillsTable.columns);

export class CustomTool extends Model {
  static override table = customToolsTable.name;
}
export interface CustomTool extends ColumnProps<typeof customToolsTable.columns> {}
defineColumns(CustomTool, customToolsTable.columns);
