import { useState, type ReactNode } from "react";
import { deleteComplianceAddress, deleteComplianceDocument, putComplianceFacts } from "../../../lib/api";
import {
  complianceWrite,
  factLabel,
  useComplianceAddresses,
  useComplianceBundles,
  useComplianceDocuments,
  useComplianceFacts,
  type Address,
  type Fact,
} from "../../../lib/compliance";
import { useFlag } from "../../../lib/flags";
import { usePermissions } from "../../../lib/profile";
import { useSettingsPlace } from "../../../lib/settings";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { ConfirmDialog } from "../../../ui/foundations/ConfirmDialog";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { PageHeader } from "../../../ui/settings";
import { addressGroups, bundleRows, documentRow, factRow, type PieceRow } from "../model/rows";
import { AddressDialog } from "./AddressDialog";
import { ClassificationBox } from "./ClassificationBox";
import { DocumentDialog } from "./DocumentDialog";
import { FactDialog } from "./FactDialog";
import { FormLoading, ReadFailed } from "./Loading";
import { StatusBadge } from "./StatusBadge";

interface Withdrawal {
  title: string;
  message: string;
  run: () => Promise<{ ok: boolean; error?: string }>;
}

function Row({ row, actions }: { row: PieceRow; actions: ReactNode }) {
  return (
    <li data-piece={row.key} className="flex items-center gap-3 px-4 py-3">
      <div className="flex min-w-0 flex-1 flex-col gap-0.5">
        <span className="truncate text-[13px] leading-[18px] font-medium">{row.title}</span>
        <span className="text-[12px] leading-[16px] text-fg-muted">{row.detail}</span>
      </div>
      <StatusBadge badge={row.badge} />
      {actions && <div className="flex shrink-0 items-center gap-1">{actions}</div>}
    </li>
  );
}

function RowAction({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <PlainButton onClick={onClick} className="rounded px-2 py-1 text-[12px] font-medium text-fg-muted hover:bg-hover hover:text-fg">
      {label}
    </PlainButton>
  );
}

function Section({ title, children, footer, empty }: { title: string; children: ReactNode; footer?: ReactNode; empty?: boolean }) {
  return (
    <section className="flex flex-col gap-2" aria-label={title}>
      <h3 className="text-[13px] leading-[18px] font-semibold">{title}</h3>
      {!empty && <ul className="flex flex-col divide-y divide-line rounded-lg border border-line bg-surface">{children}</ul>}
      {footer}
    </section>
  );
}

function AddLink({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <PlainButton onClick={onClick} className="self-start text-[13px] font-medium text-accent hover:underline">
      + {label}
    </PlainButton>
  );
}

/** What the team has given regulators, once, for every country that asks. */
export function ComplianceTab() {
  const facts = useComplianceFacts();
  const addresses = useComplianceAddresses();
  const documents = useComplianceDocuments();
  const bundles = useComplianceBundles();
  const { navigate } = useSettingsPlace();
  const canBuy = useFlag("enable_number_purchasing") && usePermissions().canManageNumbers;
  const [addressDialog, setAddressDialog] = useState<{ correcting: Address | null } | null>(null);
  const [documentOpen, setDocumentOpen] = useState(false);
  const [correcting, setCorrecting] = useState<Fact | null>(null);
  const [withdrawal, setWithdrawal] = useState<Withdrawal | null>(null);

  const reads = [facts, addresses, documents];
  const loading = reads.some((r) => r.isLoading);
  // A read that failed is said so: counting it as empty would claim nothing was ever filed.
  const failed = reads.some((r) => r.isError);
  const empty = !loading && !failed && reads.every((r) => (r.data ?? []).length === 0);
  const retry = () => reads.filter((r) => r.isError).forEach((r) => void r.refetch());

  const withdraw = (w: Withdrawal) => setWithdrawal(w);
  const confirmWithdrawal = async () => {
    if (!withdrawal) return false;
    const result = await withdrawal.run();
    if (!result.ok) toastError(result.error ?? "Could not save that. Try again.");
    return result.ok;
  };
  const addAddress = () => setAddressDialog({ correcting: null });

  return (
    <div className="flex flex-col gap-6 pt-6" data-compliance-tab="">
      <PageHeader
        crumbs={[{ label: "Workspace" }, { label: "Compliance" }]}
        title="Compliance"
        description="What we can tell a regulator about this team. Filled in once, reused by every country that asks."
      />
      <section className="flex flex-col gap-2" aria-label="What you registered as">
        <h3 className="text-[13px] leading-[18px] font-semibold">What you registered as</h3>
        <ClassificationBox />
      </section>

      {loading ? (
        <FormLoading label="Loading compliance records" />
      ) : failed ? (
        <ReadFailed text="Could not load what this team has filed." onRetry={retry} />
      ) : empty ? (
        <div className="flex flex-col gap-3 rounded-lg border border-line bg-surface p-5" data-compliance-empty="">
          <h3 className="text-[15px] leading-[20px] font-semibold">Nothing has been asked of you yet</h3>
          <p className="text-[13px] leading-[19px] text-fg-muted">
            Some countries want to know who a number belongs to before they will sell you one. When you buy in a country that does, what it asks for appears here — and whatever you give is kept and reused everywhere after.
          </p>
          <div className="flex gap-2">
            <ActionButton variant="secondary" onClick={addAddress}>
              Add an address
            </ActionButton>
            {canBuy && <ActionButton onClick={() => navigate.openDialog({ kind: "buy-number" })}>Buy a number</ActionButton>}
          </div>
          <p className="text-[12px] leading-[16px] text-fg-subtle">An address takes two or three days to clear. Filing one now means the country that asks for it later has nothing to wait for.</p>
        </div>
      ) : (
        <>
          {(facts.data ?? []).length > 0 && (
            <Section title="Business details">
              {(facts.data ?? []).map((f) => (
                <Row
                  key={f.id}
                  row={factRow(f)}
                  actions={
                    <>
                      <RowAction label="Edit" onClick={() => setCorrecting(f)} />
                      <RowAction
                        label="Withdraw"
                        onClick={() =>
                          withdraw({
                            title: `Withdraw ${factLabel(f.field).toLowerCase()}?`,
                            message: "It stops answering anything, and any country that asked for it will ask again.",
                            run: () => complianceWrite(() => putComplianceFacts([{ field: f.field, value: "" }])),
                          })
                        }
                      />
                    </>
                  }
                />
              ))}
            </Section>
          )}
          <Section title="Addresses" empty={(addresses.data ?? []).length === 0} footer={<AddLink label="Add an address" onClick={addAddress} />}>
            {addressGroups(addresses.data ?? []).map((g) => (
              <li key={g.iso} className="flex flex-col divide-y divide-line" data-country={g.iso}>
                <span className="bg-sunken px-4 py-1.5 text-[12px] font-medium text-fg-muted">{g.name}</span>
                <ul className="flex flex-col divide-y divide-line">
                  {g.rows.map((r) => (
                    <Row
                      key={r.key}
                      row={r}
                      actions={
                        <>
                          <RowAction label="Edit" onClick={() => setAddressDialog({ correcting: r.address })} />
                          <RowAction
                            label="Withdraw"
                            onClick={() =>
                              withdraw({
                                title: "Withdraw this address?",
                                message: "Any country answered by it will ask again. One already sent to a provider cannot be withdrawn at all.",
                                run: () => complianceWrite(() => deleteComplianceAddress(r.address.id)),
                              })
                            }
                          />
                        </>
                      }
                    />
                  ))}
                </ul>
              </li>
            ))}
          </Section>
          <Section title="Documents" empty={(documents.data ?? []).length === 0} footer={<AddLink label="Upload a document" onClick={() => setDocumentOpen(true)} />}>
            {(documents.data ?? []).map((d) => (
              <Row
                key={d.id}
                row={documentRow(d)}
                actions={
                  <RowAction
                    label="Withdraw"
                    onClick={() =>
                      withdraw({
                        title: "Withdraw this document?",
                        message: "The file goes with it, and any country that asked for it will ask again.",
                        run: () => complianceWrite(() => deleteComplianceDocument(d.id)),
                      })
                    }
                  />
                }
              />
            ))}
          </Section>
        </>
      )}

      {(bundles.data ?? []).length > 0 && (
        <section className="flex flex-col gap-2" aria-label="Where every submission stands">
          <h3 className="text-[13px] leading-[18px] font-semibold">Where every submission stands</h3>
          <p className="text-[12px] leading-[16px] text-fg-muted">One row per country, number type and entity type — the same key the requirements themselves are stored under.</p>
          <ul className="flex flex-col divide-y divide-line rounded-lg border border-line bg-surface">
            {bundleRows(bundles.data ?? []).map((r) => (
              <Row key={r.key} row={r} actions={null} />
            ))}
          </ul>
        </section>
      )}

      <p className="text-[12px] leading-[16px] text-fg-subtle">Verdicts are recorded by our reviewers. Nothing here needs you to wait on this screen — we write to you when one moves.</p>

      <AddressDialog open={addressDialog !== null} onOpenChange={(open) => !open && setAddressDialog(null)} correcting={addressDialog?.correcting ?? null} />
      <DocumentDialog open={documentOpen} onOpenChange={setDocumentOpen} />
      <FactDialog fact={correcting} onClose={() => setCorrecting(null)} />
      <ConfirmDialog
        open={withdrawal !== null}
        onOpenChange={(open) => !open && setWithdrawal(null)}
        title={withdrawal?.title ?? ""}
        message={withdrawal?.message ?? ""}
        confirmLabel="Withdraw"
        busyLabel="Withdrawing…"
        destructive
        onConfirm={confirmWithdrawal}
      />
    </div>
  );
}
