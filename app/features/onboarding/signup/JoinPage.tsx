import { useQuery } from "@tanstack/react-query";
import { useState, type FormEvent } from "react";
import { useNavigate, useSearchParams } from "react-router";
import { handler1 as updateProfile, joinInfo, setPassword } from "../../../lib/api";
import { logger } from "../../../lib/log";
import { Field, FooterPrompt, TextInput } from "../../../ui/foundations/fields";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { enterSession, loginOrFailure } from "../../session";
import { LayoutButton, OnboardingLayout } from "../layout/OnboardingLayout";
import { failureText } from "./failureText";
import { joinView, type JoinInfo } from "./joinView";
import { MIN_PASSWORD_LENGTH, NewPasswordField } from "./NewPasswordField";

const log = logger.child({ module: "Auth" });

export function JoinPage() {
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const token = params.get("token") ?? "";
  const lookup = useQuery({
    queryKey: ["auth", "join-info", token],
    queryFn: async () => (await joinInfo<JoinInfo>(token)).data ?? null,
    enabled: token !== "",
    retry: false,
    staleTime: Infinity,
    refetchOnWindowFocus: false,
    refetchOnReconnect: false,
  });
  const view = joinView({ token, pending: lookup.isPending, error: lookup.error, data: lookup.data });
  const toLogin = <FooterPrompt text="" actionLabel="Go to login" onAction={() => navigate("/login")} />;

  switch (view.kind) {
    case "invalid":
      return <OnboardingLayout heading="This invite link isn't valid" text="Ask a team admin to send you a fresh invite, or log in if you already have an account." footer={toLogin} />;
    case "failed":
      return <OnboardingLayout heading="Something went wrong" text="We couldn't check your invite — reload the page to try again." footer={toLogin} />;
    case "loading":
      return <OnboardingLayout heading="Checking your invite…" />;
    case "already_joined":
      return (
        <OnboardingLayout
          heading="You've already joined"
          text={
            <>
              <span data-private="">{view.email}</span> already has an account — log in to continue.
            </>
          }
          footer={toLogin}
        />
      );
    case "expired":
      return <OnboardingLayout heading="This invite has expired" text="Ask a team admin to send you a fresh invite." footer={toLogin} />;
    case "valid":
      return <JoinForm token={token} email={view.email} teamName={view.teamName} />;
  }
}

function JoinForm({ token, email, teamName }: { token: string; email: string; teamName: string | null }) {
  const navigate = useNavigate();
  const [fullName, setFullName] = useState("");
  const [password, setNewPassword] = useState("");
  const [busy, setBusy] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (busy || password.length < MIN_PASSWORD_LENGTH) return;
    setBusy(true);
    try {
      await setPassword({ email, code: token, new_password: password });
    } catch (error) {
      setBusy(false);
      toastError(failureText(error));
      return;
    }
    const result = await loginOrFailure(email, password);
    if (!result.success) {
      setBusy(false);
      toastError(result.error);
      return;
    }
    enterSession(result.user.id);
    const name = fullName.trim();
    if (name !== "") {
      // A member's own name is a change of their profile; a failure does not stop the join.
      await updateProfile({ full_name: name }).catch((error: unknown) => log.warn({ err: error }, "the joining member's name was not saved"));
    }
    navigate("/");
  };

  return (
    <OnboardingLayout heading={teamName ? `Join ${teamName}` : "Join your team"} text="You've been invited to Quillmere. Set your password to get started.">
      <form onSubmit={submit} className="flex flex-col gap-4">
        <Field label="Email">{(id) => <TextInput id={id} type="email" value={email} readOnly disabled />}</Field>
        <Field label="Full name">
          {(id) => <TextInput id={id} autoComplete="name" placeholder="Jordan Rivera" value={fullName} onChange={(e) => setFullName(e.target.value)} />}
        </Field>
        <NewPasswordField label="Password" value={password} onChange={setNewPassword} />
        <LayoutButton type="submit" disabled={busy || password.length < MIN_PASSWORD_LENGTH}>
          {busy ? "Joining…" : "Join team"}
        </LayoutButton>
      </form>
    </OnboardingLayout>
  );
}
