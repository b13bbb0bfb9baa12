import { redirect } from "react-router";
import { PlainButton } from "../ui/foundations/buttons";
import { Text } from "../ui/foundations/Text";
import { tokenStore } from "../lib/api";
import { useAcceptedRingTakeover } from "../lib/shell";
import { database, useObservableCount, type PhoneNumber } from "../lib/db";
import { phoneNumbersTable } from "../lib/db/schema/phoneNumbers";
import { CallLine } from "../features/calls";

// The home renders with the team's numbers already read from the local
// database, then follows the table: the first history sync after a sign-in
// fills it while the home is on screen.
export async function clientLoader() {
  if (!tokenStore.hasStoredToken()) throw redirect("/login");
  const phoneNumbers = await database.get<PhoneNumber>(phoneNumbersTable.name).query().fetch();
  return { phoneNumberCount: phoneNumbers.length };
}

export default function Home({ loaderData }: { loaderData?: { phoneNumberCount: number } }) {
  const live = useObservableCount("phone_numbers", () => database.get(phoneNumbersTable.name).query().observeCount(false));
  const count = live.loaded ? live.count : (loaderData?.phoneNumberCount ?? 0);
  // A ring accepted in the shell's toast goes to the registered ring presenter.
  useAcceptedRingTakeover();
  return (
    <main className="flex min-h-screen flex-col items-center justify-center gap-2 bg-canvas px-6 text-fg">
      <h1 className="text-xl font-semibold">Quillmere</h1>
      <Text className="text-fg-muted">
        You are signed in · {count === 1 ? "1 number" : `${count} numbers`}
      </Text>
      <CallLine />
      <PlainButton className="mt-2 text-[13px] font-medium text-accent hover:underline" onClick={() => window.location.assign("/login")}>
        Log out
      </PlainButton>
    </main>
  );
}
