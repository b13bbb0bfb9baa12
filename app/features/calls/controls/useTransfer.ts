// The transfer hook over the call's messages.
import { useEffect, useMemo, useState } from "react";
import { logger } from "../../../lib/log";
import { sendWithRunner, type CallWs } from "./callWs";
import { IDLE_TRANSFER, transferReducer, type TransferState } from "./transfer";

const log = logger.child({ module: "useTransfer" });

export function useTransfer({ ws, runnerId }: { ws: CallWs; runnerId: string | null }) {
  const [state, setState] = useState<TransferState>(IDLE_TRANSFER);
  useEffect(() => {
    setState(IDLE_TRANSFER);
    return ws.subscribe((message) => {
      const change = transferReducer(message);
      if (!change) return;
      if (change.log === "refused") log.warn("Transfer refused");
      if (change.log === "failed") log.info({ reason: change.state.lastFailureReason }, "Transfer failed");
      setState(change.state);
    });
  }, [ws, runnerId]);

  const actions = useMemo(
    () => ({
      initiateTransfer: (userId: string) => {
        if (!ws.getRunnerId()) return;
        setState({ status: "pending", lastFailureReason: null });
        sendWithRunner(ws, { type: "initiate_transfer", user_id: userId });
      },
      cancelTransfer: () => void sendWithRunner(ws, { type: "cancel_transfer" }),
      resetTransferStatus: () => setState(IDLE_TRANSFER),
    }),
    [ws],
  );
  return { status: state.status, lastFailureReason: state.lastFailureReason, ...actions };
}

export type TransferHook = ReturnType<typeof useTransfer>;
