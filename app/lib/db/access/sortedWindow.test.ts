import { afterEach, describe, expect, it, vi } from "vitest";
import { Q, Query } from "@nozbe/watermelondb";
import type { Subscription } from "rxjs";
import { database } from "../database";
import { useEmptyDatabase } from "../testing";
import type { Contact } from "../models";
import { deleteContactsBatch, syncContactsFromAPI } from "../tables/contacts";
import { observeSortedWindow } from "./sortedWindow";

useEmptyDatabase();

const id = (i: number) => `c${String(i).padStart(3, "0")}`;
const contact = (i: number, first = `Person ${i}`) => ({ id: id(i), team_id: "t", phone_e164: `+1555${String(i).padStart(7, "0")}`, first_name: first });
const seed = (from: number, to: number) => syncContactsFromAPI(Array.from({ length: to - from }, (_, k) => contact(from + k)));

const contacts = () => database.get<Contact>("contacts");
const byServerId = [Q.sortBy("server_id", Q.asc)];
const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

let subscriptions: Subscription[] = [];
afterEach(() => {
  subscriptions.forEach((s) => s.unsubscribe());
  subscriptions = [];
  vi.restoreAllMocks();
});

/** Every window the observable emits, as server ids and first names. */
function watch(key: string, limit: number) {
  const seen: { ids: string[]; names: (string | null)[] }[] = [];
  subscriptions.push(
    observeSortedWindow(contacts(), key, byServerId, limit).subscribe((records) =>
      seen.push({ ids: records.map((r) => r.serverId), names: records.map((r) => r.firstName) }),
    ),
  );
  return seen;
}

describe("a sorted window read by id", () => {
  it("reads the order once for every longer window of the same query until the table changes", async () => {
    await seed(0, 50);
    const reads = vi.spyOn(Query.prototype, "fetchIds");
    const first = watch("all", 20);
    await vi.waitFor(() => expect(first).toHaveLength(1));
    expect(first[0]!.ids).toEqual(Array.from({ length: 20 }, (_, i) => id(i)));

    const longer = watch("all", 41);
    await vi.waitFor(() => expect(longer).toHaveLength(1));
    expect(longer[0]!.ids).toEqual(Array.from({ length: 41 }, (_, i) => id(i)));
    expect(reads).toHaveBeenCalledTimes(1);

    // Another key is another query with its own order.
    const other = watch("other", 5);
    await vi.waitFor(() => expect(other).toHaveLength(1));
    expect(reads).toHaveBeenCalledTimes(2);

    await syncContactsFromAPI([{ ...contact(0), id: "b000" }]);
    await vi.waitFor(() => expect(first).toHaveLength(2));
    expect(first[1]!.ids.slice(0, 2)).toEqual(["b000", id(0)]);
    expect(first[1]!.ids).toHaveLength(20);
  });

  it("shows a changed record of the window and one that moves in, and leaves out a deleted one", async () => {
    await seed(0, 30);
    const seen = watch("changes", 10);
    await vi.waitFor(() => expect(seen).toHaveLength(1));

    await syncContactsFromAPI([contact(3, "Renamed")]);
    await vi.waitFor(() => expect(seen).toHaveLength(2));
    expect(seen[1]!.names[3]).toBe("Renamed");
    expect(seen[1]!.ids).toEqual(seen[0]!.ids);

    await deleteContactsBatch([id(0)]);
    await vi.waitFor(() => expect(seen).toHaveLength(3));
    expect(seen[2]!.ids).toEqual(Array.from({ length: 10 }, (_, i) => id(i + 1)));
  });

  it("emits nothing for a change outside the window that leaves the window as it was", async () => {
    await seed(0, 30);
    const reads = vi.spyOn(Query.prototype, "fetchIds");
    const seen = watch("outside", 10);
    await vi.waitFor(() => expect(seen).toHaveLength(1));

    await syncContactsFromAPI([contact(25, "Far below")]);
    // The order is read again, and the same ten records come out of it.
    await vi.waitFor(() => expect(reads).toHaveBeenCalledTimes(2));
    await flush();
    await flush();
    expect(seen).toHaveLength(1);
  });
});
