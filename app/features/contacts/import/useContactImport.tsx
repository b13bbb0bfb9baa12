import { useCallback, useMemo, useRef, useState, type ReactNode } from "react";
import { importTeamContacts } from "../../../lib/api";
import { failureToast } from "../feedback";
import { useContactNames } from "../hooks/useContacts";
import { columnMap, matchColumns, NO_MAPPING, remap, type MappedField, type Mapping } from "./fields";
import { countExisting, prepareSheet, type Preflight } from "./prepareRows";
import { importNameOf, readFailureMessage, readSheet, type Sheet } from "./readSheet";
import { importResultOf, type DuplicateRule, type ImportResult, type Visibility, type WizardStep } from "./wizard";
import { ImportDialog } from "../components/import/ImportDialog";

export interface WizardState {
  step: WizardStep;
  sheet: Sheet | null;
  mapping: Mapping;
  name: string;
  nameTyped: boolean;
  rule: DuplicateRule;
  visibility: Visibility;
  saving: boolean;
  reading: boolean;
  readError: string | null;
  result: ImportResult | null;
}

export const INITIAL_WIZARD: WizardState = {
  step: "choose",
  sheet: null,
  mapping: NO_MAPPING,
  name: "",
  nameTyped: false,
  rule: "skip",
  visibility: "team",
  saving: false,
  reading: false,
  readError: null,
  result: null,
};

export interface WizardActions {
  pickFile: (file: File) => void;
  setMapping: (heading: string, field: MappedField) => void;
  setName: (name: string) => void;
  setRule: (rule: DuplicateRule) => void;
  setVisibility: (visibility: Visibility) => void;
  goTo: (step: WizardStep) => void;
  submit: () => void;
  close: () => void;
}

/** The Contacts page's import: `openImport` shows the wizard; `onImported` runs after a successful import. */
export function useContactImport(onImported: () => void): { openImport: () => void; importDialog: ReactNode } {
  const [open, setOpen] = useState(false);
  const [state, setState] = useState<WizardState>(INITIAL_WIZARD);
  // Every reset counts up, so answers to a closed wizard are dropped.
  const generation = useRef(0);
  const onImportedRef = useRef(onImported);
  onImportedRef.current = onImported;
  const names = useContactNames();

  const prepared = useMemo(() => (state.sheet ? prepareSheet(state.sheet, state.mapping) : null), [state.sheet, state.mapping]);
  const preflight: Preflight | null = useMemo(
    () => (prepared ? { ...prepared, existing: countExisting(prepared.rows, names) } : null),
    [prepared, names],
  );

  const stateRef = useRef(state);
  stateRef.current = state;
  const preflightRef = useRef(preflight);
  preflightRef.current = preflight;

  const close = useCallback(() => {
    generation.current += 1;
    setState(INITIAL_WIZARD);
    setOpen(false);
  }, []);

  const actions: WizardActions = {
    pickFile: (file) => {
      const gen = generation.current;
      setState((s) => ({ ...s, sheet: null, mapping: NO_MAPPING, readError: null, reading: true }));
      void readSheet(file).then((read) => {
        if (gen !== generation.current) return;
        if (!read.ok) return setState((s) => ({ ...s, reading: false, readError: readFailureMessage(read.reason) }));
        setState((s) => ({
          ...s,
          reading: false,
          sheet: read.sheet,
          mapping: matchColumns(read.sheet.headings),
          name: s.nameTyped ? s.name : importNameOf(read.sheet.fileName),
        }));
      });
    },
    setMapping: (heading, field) => setState((s) => ({ ...s, mapping: remap(s.mapping, heading, field) })),
    setName: (name) => setState((s) => ({ ...s, name, nameTyped: true })),
    setRule: (rule) => setState((s) => ({ ...s, rule })),
    setVisibility: (visibility) => setState((s) => ({ ...s, visibility })),
    goTo: (step) => setState((s) => ({ ...s, step })),
    submit: () => {
      const s = stateRef.current;
      const p = preflightRef.current;
      if (s.step !== "review" || !s.sheet || !p || p.rows.length === 0 || s.name.trim() === "" || s.saving) return;
      const gen = generation.current;
      setState((x) => ({ ...x, saving: true }));
      const body = {
        name: s.name.trim(),
        filename: s.sheet.fileName,
        column_map: columnMap(s.mapping),
        duplicate_rule: s.rule,
        visibility: s.visibility,
        rows: p.rows,
      };
      void importTeamContacts(body).then(
        (reply) => {
          if (gen !== generation.current) return;
          const result = importResultOf(reply.data);
          if (!result) {
            setState((x) => ({ ...x, saving: false }));
            return failureToast(new Error("No import returned"), "Couldn't import those contacts");
          }
          setState((x) => ({ ...x, saving: false, result, step: "done" }));
          onImportedRef.current();
        },
        (cause) => {
          if (gen !== generation.current) return;
          setState((x) => ({ ...x, saving: false }));
          failureToast(cause, "Couldn't import those contacts");
        },
      );
    },
    close,
  };

  const openImport = useCallback(() => setOpen(true), []);
  const importDialog = <ImportDialog open={open} state={state} preflight={preflight} actions={actions} />;
  return { openImport, importDialog };
}
