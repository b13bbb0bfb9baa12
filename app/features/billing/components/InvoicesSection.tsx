import { providerAddress, type BillingOverview, type InvoiceView } from "../../../lib/billing";
import { Menu, MenuItem } from "../../../ui/foundations/Menu";
import { RowActionsButton } from "../../../ui/settings";

const COLUMNS = "220px minmax(120px,1fr) 150px 56px";
const rowClass = "grid items-center gap-x-3 border-b border-line py-2.5 text-[13px] leading-[18px] max-sm:flex max-sm:flex-wrap max-sm:gap-y-1";

/** The invoice's PDF when its address may be opened (https, or this computer's stand-in). */
const pdfOf = (invoice: InvoiceView) => providerAddress(invoice.pdfUrl);

function openPdf(address: string) {
  // A window of its own, which learns nothing of the pages: no opener, no referrer.
  window.open(address, "_blank", "noopener,noreferrer");
}

function InvoiceRow({ invoice }: { invoice: InvoiceView }) {
  const pdf = pdfOf(invoice);
  return (
    <div role="row" className={rowClass} style={{ gridTemplateColumns: COLUMNS }} data-invoice={invoice.id}>
      <span role="cell" className="tabular-nums max-sm:basis-full">
        {invoice.date}
      </span>
      <span role="cell" className="tabular-nums">
        {invoice.total}
      </span>
      <span role="cell" className="text-fg-muted">
        {invoice.status}
      </span>
      <span role="cell" className="flex justify-end max-sm:ml-auto">
        {pdf && (
          <Menu align="end" width="narrow" trigger={<RowActionsButton label="Invoice actions" />}>
            <MenuItem onSelect={() => openPdf(pdf)}>Download PDF</MenuItem>
          </Menu>
        )}
      </span>
    </div>
  );
}

export function InvoicesSection({ overview }: { overview: BillingOverview }) {
  const { invoices, isLoading } = overview;
  return (
    <section className="flex flex-col gap-3 py-5" aria-label="Invoices">
      <h3 className="text-[14px] leading-[20px] font-semibold">Invoices</h3>
      <div role="table" aria-label="Invoices" className="flex flex-col">
        <div role="row" className={`${rowClass} text-[12px] text-fg-muted max-sm:hidden`} style={{ gridTemplateColumns: COLUMNS }}>
          <span role="columnheader">Date</span>
          <span role="columnheader">Total</span>
          <span role="columnheader">Status</span>
          <span role="columnheader" className="text-right">
            Actions
          </span>
        </div>
        {isLoading ? (
          Array.from({ length: 3 }, (_, i) => (
            <div key={i} role="row" className={rowClass} style={{ gridTemplateColumns: COLUMNS }} data-loading="">
              {["60%", "40%", "50%"].map((w) => (
                <span key={w} role="cell" className="h-3 animate-pulse rounded bg-sunken" style={{ width: w }} />
              ))}
              <span role="cell" />
            </div>
          ))
        ) : invoices.length === 0 ? (
          <p className="py-3 text-[13px] text-fg-muted">No invoices yet</p>
        ) : (
          invoices.map((invoice) => <InvoiceRow key={invoice.id} invoice={invoice} />)
        )}
      </div>
    </section>
  );
}
