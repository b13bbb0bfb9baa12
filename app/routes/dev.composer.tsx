import { redirect } from "react-router";
import { tokenStore } from "../lib/api";
import { ComposerPreview } from "../features/composer/preview/ComposerPreview";

export async function clientLoader() {
  if (!tokenStore.hasStoredToken()) throw redirect("/login");
  return null;
}

export function meta() {
  return [{ title: "Composer preview · Quillmere" }];
}

export default function DevComposer() {
  return <ComposerPreview />;
}
