import { describe, expect, it } from "vitest";
import { columnMap, fieldChoices, fieldHolders, matchColumns, missingRequired, remap, type MappedField } from "./fields";
import { countExisting, leftOutRows, prepareSheet } from "./prepareRows";
import { MAX_COLUMNS, MAX_FILE_BYTES, parseSheet, readSheet, readFailureMessage } from "./readSheet";
import { csvText } from "./downloadCsv";
import { safeCell, unguardCell } from "./formulaGuard";
import { exportRows, leftOutFileRows, templateRows } from "./files";
import { columnSamples, footerNote, stepHeading } from "./wizard";
import type { Contact } from "../contactShape";

const file = (text: string | Uint8Array, name = "people.csv", type = "text/csv") => new File([text as BlobPart], name, { type });
const reason = async (f: File) => {
  const read = await readSheet(f);
  return read.ok ? "ok" : read.reason;
};

describe("reading a file", () => {
  const wide = (n: number) => ["first", "phone", ...Array.from({ length: n - 2 }, (_, i) => `c${i}`)].join(",") + "\nAda,+15550100201\n";
  const rows = (n: number) => "first,phone\n" + Array.from({ length: n }, (_, i) => `P${i},+1555010${String(i).padStart(4, "0")}`).join("\n");

  it.each([
    ["a .CSV name with a spreadsheet type", () => file("a,b\n1,2", "PEOPLE.CSV", "application/vnd.ms-excel"), "ok"],
    ["a .txt of type text/plain", () => file("a,b\n1,2", "people.txt", "text/plain"), "not_csv"],
    ["any name of type text/csv", () => file("a,b\n1,2", "export", "text/csv"), "ok"],
    ["5000 data rows", () => file(rows(5000)), "ok"],
    ["5001 data rows", () => file(rows(5001)), "too_many_rows"],
    ["a header with an empty heading, even over values", () => file("first,,phone\nAda,x,+1"), "no_headings"],
    ["a repeated heading", () => file("Phone,phone,Phone\n1,2,3"), "repeated_heading"],
    ["only a header", () => file("first,phone\n\n   \n"), "no_rows"],
    ["nothing at all", () => file(""), "no_headings"],
    ["an unterminated quote", () => file('first,phone\n"Ada,+1\nGrace,+2'), "unreadable"],
    [`${MAX_COLUMNS} columns`, () => file(wide(MAX_COLUMNS)), "ok"],
    [`${MAX_COLUMNS + 1} columns`, () => file(wide(MAX_COLUMNS + 1)), "too_many_columns"],
  ])("%s", async (_, make, expected) => {
    expect(await reason(make())).toBe(expected);
  });

  it("reads a file of exactly 10 MB and refuses one byte more before parsing", async () => {
    const head = "first,phone\nAda,+15550100201\n";
    const exact = new Uint8Array(MAX_FILE_BYTES).fill(0x20);
    exact.set(new TextEncoder().encode(head));
    expect(await reason(file(exact))).toBe("ok");
    const over = new Uint8Array(MAX_FILE_BYTES + 1).fill(0x20);
    expect(await reason(file(over))).toBe("too_large");
  });

  it("keeps short rows, trims every value and heading, skips blank lines", () => {
    const read = parseSheet("x.csv", " First , Phone ,Company\n Ada ,+1\n\n  \nGrace, +2 ,Navy,extra\n");
    expect(read).toEqual({
      ok: true,
      sheet: {
        fileName: "x.csv",
        headings: ["First", "Phone", "Company"],
        rows: [
          ["Ada", "+1", ""],
          ["Grace", "+2", "Navy"],
        ],
      },
    });
  });

  it("drops a byte-order mark from the first heading", async () => {
    const read = await readSheet(file("\uFEFFfirst_name,phone\nAda,+1"));
    expect(read.ok && read.sheet.headings).toEqual(["first_name", "phone"]);
  });

  it("words the row and column limits with digit grouping", () => {
    expect(readFailureMessage("too_many_rows")).toBe(`That file has more than ${(5000).toLocaleString()} rows. Split it and import the parts.`);
    expect(readFailureMessage("too_many_columns")).toBe(`That file has more than ${MAX_COLUMNS.toLocaleString()} columns. Keep the columns you want to import and try again.`);
  });
});

describe("matching columns", () => {
  it.each([
    [["Phone", "Mobile", "Tel"], ["phone_e164", "skip", "skip"]],
    [["Title"], ["job_title"]],
    [["Address"], ["address_street"]],
    [["E-mail"], ["email"]],
    [["E_Mail"], ["email"]],
    [["e - mail"], ["email"]],
    [["  First   Name "], ["first_name"]],
    [["Number", "Phone"], ["phone_e164", "skip"]],
    [["Favourite colour"], ["skip"]],
  ])("%j → %j", (headings, fields) => {
    const mapping = matchColumns(headings);
    expect(headings.map((h) => mapping.get(h))).toEqual(fields);
  });

  it("moves a field to the heading it is given and lists what is still missing", () => {
    let mapping = matchColumns(["Name", "Phone", "Mobile"]);
    expect(missingRequired(mapping)).toEqual(["first_name"]);
    mapping = remap(mapping, "Mobile", "phone_e164");
    mapping = remap(mapping, "Name", "first_name");
    expect([...mapping]).toEqual([
      ["Name", "first_name"],
      ["Phone", "skip"],
      ["Mobile", "phone_e164"],
    ]);
    expect({ ...columnMap(mapping) }).toEqual({ Name: "first_name", Mobile: "phone_e164" });
    expect(missingRequired(mapping)).toEqual([]);
  });
});

describe("headings that are names of object members", () => {
  const HOSTILE = ["__proto__", "constructor", "toString", "hasOwnProperty", "valueOf"];

  it.each(HOSTILE)("a column headed %j is read, offered, mapped and sent like any other", (heading) => {
    const read = parseSheet("f.csv", `first,phone,${heading}\nAda,+15550100201,x1\nBo,+15550100202,\nCy,+15550100203,x3\n`);
    expect(read.ok).toBe(true);
    if (!read.ok) return;
    const { sheet } = read;
    let mapping = matchColumns(sheet.headings);
    expect(mapping.get(heading)).toBe("skip");
    expect(columnSamples(sheet)).toEqual(["Ada · Bo · Cy", "+15550100201 · +15550100202 · +15550100203", "x1 · x3"]);
    expect(fieldChoices(fieldHolders(mapping), heading)).toEqual(["last_name", "email", "company", "job_title", "website", "notes", "address_street", "address_city", "address_state", "address_postal_code", "address_country", "skip"]);

    mapping = remap(mapping, heading, "company");
    expect(mapping.get(heading)).toBe("company");
    expect(missingRequired(mapping)).toEqual([]);
    expect(prepareSheet(sheet, mapping).rows.map((r) => r.company)).toEqual(["x1", null, "x3"]);
    expect(JSON.parse(JSON.stringify(columnMap(mapping)))).toEqual({ first: "first_name", phone: "phone_e164", [heading]: "company" });
    expect(Object.keys(columnMap(mapping))).toEqual(["first", "phone", heading]);
  });

  it("takes the required fields from such headings too", () => {
    const read = parseSheet("f.csv", `${HOSTILE.join(",")}\nAda,+15550100201,a,b,c\n`);
    expect(read.ok).toBe(true);
    if (!read.ok) return;
    const mapping = remap(remap(matchColumns(read.sheet.headings), "__proto__", "first_name"), "constructor", "phone_e164");
    expect(prepareSheet(read.sheet, mapping).rows).toMatchObject([{ line: 2, first_name: "Ada", phone_e164: "+15550100201" }]);
    expect(footerNote("map", mapping, read.sheet.headings, 1)).toBe("2 of 5 columns matched");
  });
});

describe("preparing rows", () => {
  const sheet = (rows: Array<Record<string, string>>) => {
    const headings = Object.keys(rows[0]!);
    return { fileName: "f.csv", headings, rows: rows.map((r) => headings.map((h) => r[h]!)) };
  };
  const mapping = new Map<string, MappedField>([
    ["first", "first_name"],
    ["last", "last_name"],
    ["phone", "phone_e164"],
    ["email", "email"],
  ]);

  it("tests each row and counts a number already in the workspace once", () => {
    const prepared = prepareSheet(
      sheet([
        { first: "Ada", last: "", phone: "+44 20 7946 0958", email: "" },
        { first: "", last: "X", phone: "+15550100202", email: "" },
        { first: "Bo", last: "", phone: "", email: "" },
        { first: "Cy", last: "", phone: "020 7946 0958", email: "" },
        { first: "Di", last: "Lee", phone: "+1 555 010 0205", email: "di@x" },
      ]),
      mapping,
    );
    expect(prepared.problems).toEqual([
      { line: 3, value: "+15550100202", reason: "no_name" },
      { line: 4, value: "—", reason: "no_number" },
      // Written nationally: no country is assumed.
      { line: 5, value: "020 7946 0958", reason: "bad_number" },
    ]);
    expect(prepared.rows).toMatchObject([
      { line: 2, first_name: "Ada", last_name: "", phone_e164: "+442079460958", email: null },
      { line: 6, first_name: "Di", last_name: "Lee", phone_e164: "+15550100205", email: "di@x" },
    ]);
    expect(countExisting(prepared.rows, new Map([["+15550100205", "Di Lee"]]))).toBe(1);
  });

  it("lets the later of two rows with one number take the earlier one's place, and lists the earlier as left out", () => {
    const prepared = prepareSheet(
      sheet([
        { first: "Ada", last: "", phone: "+15550100201", email: "old@x" },
        { first: "Bo", last: "", phone: "+15550100202", email: "" },
        { first: "Ada", last: "King", phone: "+1 (555) 010-0201", email: "new@x" },
      ]),
      mapping,
    );
    expect(prepared.rows.map((r) => [r.line, r.first_name, r.last_name, r.email])).toEqual([
      [4, "Ada", "King", "new@x"],
      [3, "Bo", "", null],
    ]);
    expect(prepared.problems).toEqual([{ line: 2, value: "+15550100201", reason: "same_number" }]);
    expect(countExisting(prepared.rows, new Set(["+15550100201"]))).toBe(1);
  });

  it("sorts the left-out rows by line, the wizard's and the service's together", () => {
    const own = [{ line: 7, value: "x", reason: "no_name" }];
    const service = [{ line: 3, value: "y", reason: "Blocked number" }];
    expect(leftOutFileRows(leftOutRows(own, service))).toEqual([
      ["line", "value", "why"],
      ["3", "y", "Blocked number"],
      ["7", "x", "No first name in the row"],
    ]);
  });
});

describe("the CSV writer", () => {
  it.each([
    ["=SUM(A1)", "'=SUM(A1)"],
    ["@cmd", "'@cmd"],
    ["+1+cmd|' /C calc'!A0", "'+1+cmd|' /C calc'!A0"],
    ["-2+3", "'-2+3"],
    ["\tlead", "'\tlead"],
    ["\rlead", "'\rlead"],
    ["+44 20 7946 0958", "+44 20 7946 0958"],
    ["+1 (555) 010-0201", "+1 (555) 010-0201"],
    ["-12.50", "-12.50"],
    ["+", "'+"],
    ["'plain", "'plain"],
    ["Ada", "Ada"],
    ["", ""],
  ])("%j is written as %j", (cell, written) => expect(safeCell(cell)).toBe(written));

  it("quotes every cell, doubles inner quotes, ends rows with CR LF and starts with a byte-order mark", () => {
    expect(csvText([["a", 'say "hi"'], ["line\nbreak", 3]])).toBe('\uFEFF"a","say ""hi"""\r\n"line\nbreak","3"');
  });

  it.each([
    ["'=SUM(A1)", "=SUM(A1)"],
    ["'+Acme", "+Acme"],
    ["'-Ann", "-Ann"],
    ["'@home", "@home"],
    ["'\tlead", "\tlead"],
    ["'\rlead", "\rlead"],
    ["''=x", "''=x"],
    ["'quoted", "'quoted"],
    ["'", "'"],
    ["x'=y", "x'=y"],
    ["=x", "=x"],
  ])("reading %j gives %j", (cell, read) => expect(unguardCell(cell)).toBe(read));

  it.each(["=SUM(A1)", "+Acme", "-Ann", "@home", "\tlead", "\rlead", "'plain", "+44 20 7946 0958", "-12.50", "Ada"])("%j is read back as written", (value) => {
    expect(unguardCell(safeCell(value))).toBe(value);
  });

  const contact = (over: Partial<Contact>): Contact => ({
    id: "a",
    firstName: "Ada",
    lastName: "L",
    name: "Ada L",
    phoneE164: "+15550100201",
    company: null,
    jobTitle: null,
    email: null,
    website: null,
    addressStreet: null,
    addressCity: null,
    addressState: null,
    addressPostalCode: null,
    addressCountry: null,
    createdByUserId: "u",
    ...over,
  });

  it("writes a template and an export that read back with every column matched", () => {
    for (const rows of [templateRows(), exportRows([contact({ company: "=Co", website: "w", addressStreet: "s", addressCity: "c", addressState: "st", addressPostalCode: "p", addressCountry: "UK" })])]) {
      const read = parseSheet("f.csv", csvText(rows).slice(1));
      expect(read.ok).toBe(true);
      if (!read.ok) continue;
      const mapping = matchColumns(read.sheet.headings);
      expect([...mapping.values()]).not.toContain("skip");
      const prepared = prepareSheet(read.sheet, mapping);
      expect(prepared.problems).toEqual([]);
      expect(prepared.rows.length).toBe(rows.length - 1);
    }
  });

  it("exports contacts whose texts look like formulas and imports them back unchanged", () => {
    const contacts = [
      contact({ id: "1", firstName: "-Ann", lastName: "@home", phoneE164: "+15550100201", company: "+Acme", jobTitle: "=Boss", email: "@ann", website: "-w" }),
      contact({ id: "2", firstName: "=1+1", lastName: "O'Neil", phoneE164: "+442079460958", company: "'plain", addressStreet: "@1 Main St", addressCity: "+City", addressState: "-", addressPostalCode: "=Z", addressCountry: "@UK" }),
      contact({ id: "3", firstName: "Bo", lastName: "", phoneE164: "+15550100203", jobTitle: "\tTabbed", company: "-12.50" }),
    ];
    const read = parseSheet("f.csv", csvText(exportRows(contacts)).slice(1));
    expect(read.ok).toBe(true);
    if (!read.ok) return;
    const prepared = prepareSheet(read.sheet, matchColumns(read.sheet.headings));
    expect(prepared.problems).toEqual([]);
    const asSent = (c: Contact) => ({
      first_name: c.firstName,
      last_name: c.lastName,
      phone_e164: c.phoneE164,
      email: c.email,
      company: c.company,
      job_title: c.jobTitle,
      website: c.website,
      address_street: c.addressStreet,
      address_city: c.addressCity,
      address_state: c.addressState,
      address_postal_code: c.addressPostalCode,
      address_country: c.addressCountry,
    });
    expect(prepared.rows.map(({ line: _line, notes: _notes, ...fields }) => fields)).toEqual(contacts.map(asSent));
  });
});

describe("the wizard's words", () => {
  it.each([
    ["choose", "Step 1 of 3 · Choose a file"],
    ["map", "Step 2 of 3 · Match your columns"],
    ["review", "Step 3 of 3 · Check and confirm"],
    ["problems", "Rows we couldn't read"],
    ["done", null],
  ] as const)("%s is headed %j", (step, heading) => expect(stepHeading(step)).toBe(heading));

  it("notes what the column step still needs", () => {
    const map = (entries: Array<[string, MappedField]>) => new Map(entries);
    expect(footerNote("map", map([["a", "skip"], ["b", "email"]]), ["a", "b"], 0)).toBe("Match a column to First name and Phone number to continue");
    expect(footerNote("map", map([["a", "first_name"], ["b", "phone_e164"], ["c", "skip"]]), ["a", "b", "c"], 0)).toBe("2 of 3 columns matched");
    expect(footerNote("problems", new Map(), [], 1200)).toBe(`The other ${(1200).toLocaleString()} go in either way`);
  });
});
