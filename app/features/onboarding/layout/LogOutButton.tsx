import { useNavigate } from "react-router";
import { clearVerificationHandoff } from "../../session";

/** "Log out" at the top right: the sign-in page signs out locally when it opens. */
export function LogOutButton() {
  const navigate = useNavigate();
  return (
    <button
      type="button"
      onClick={() => {
        clearVerificationHandoff();
        navigate("/login");
      }}
      className="h-8 rounded-md bg-neutral-900 px-3 text-[12px] font-medium text-white hover:bg-neutral-800 dark:bg-neutral-100 dark:text-neutral-900"
    >
      Log out
    </button>
  );
}
