// The compliance reads and writes. Every read lives under
// ["teams", "compliance"] and is read again on every use; every write that
// succeeds invalidates them all, so a check answered by the write re-reads.
import { useQuery } from "@tanstack/react-query";
import {
  apiErrorMessage,
  checkCompliance,
  checkComplianceForNumber,
  getComplianceClassification,
  listComplianceAddresses,
  listComplianceBundles,
  listComplianceDocuments,
  listComplianceFacts,
  queryClient,
  type ApiEnvelope,
} from "../api";
import type { CancelablePromise } from "../api";
import { checkGate, outstandingCount, type Gate, type RequirementsCheck } from "./requirements";
import type { Address, Bundle, Classification, ComplianceDocument, Fact } from "./records";

export const COMPLIANCE_KEY = ["teams", "compliance"] as const;
export const SAVE_FAILED = "Could not save that. Try again.";

/** A question a check answers: a pool offer, or a country and number type. */
export type CheckQuestion = { offerId: string } | { country: string; numberType: string };

export function checkKey(question: CheckQuestion): string {
  return "offerId" in question ? `offer:${question.offerId}` : `country:${question.country.toUpperCase()}:${question.numberType}`;
}

export const complianceKeys = {
  all: COMPLIANCE_KEY,
  classification: [...COMPLIANCE_KEY, "classification"] as const,
  facts: [...COMPLIANCE_KEY, "facts"] as const,
  addresses: [...COMPLIANCE_KEY, "addresses"] as const,
  documents: [...COMPLIANCE_KEY, "documents"] as const,
  bundles: [...COMPLIANCE_KEY, "bundles"] as const,
  check: (question: CheckQuestion) => [...COMPLIANCE_KEY, "check", checkKey(question)] as const,
};

/** The reply's data; a reply that says it failed is an error. */
export async function replyData<T>(call: CancelablePromise<ApiEnvelope<T>> | Promise<ApiEnvelope<T>>): Promise<T> {
  const reply = await call;
  if (!reply || reply.success === false) throw new Error(reply?.message || SAVE_FAILED);
  return reply.data as T;
}

export function readCheck(question: CheckQuestion): Promise<RequirementsCheck> {
  return replyData("offerId" in question ? checkComplianceForNumber<RequirementsCheck>(question.offerId) : checkCompliance<RequirementsCheck>(question.country.toUpperCase(), question.numberType));
}

export interface ComplianceCheckView {
  check: RequirementsCheck | null;
  gate: Gate;
  outstanding: number;
  isLoading: boolean;
  isError: boolean;
  retry: () => void;
}

export function useComplianceCheck(question: CheckQuestion | null, enabled = true): ComplianceCheckView {
  const query = useQuery({
    queryKey: question ? complianceKeys.check(question) : [...COMPLIANCE_KEY, "check", "none"],
    queryFn: () => readCheck(question!),
    enabled: enabled && question !== null,
    staleTime: 0,
    retry: 1,
  });
  const check = query.data ?? null;
  return {
    check,
    gate: checkGate(check),
    outstanding: outstandingCount(check),
    isLoading: query.isLoading,
    isError: query.isError,
    retry: () => void query.refetch(),
  };
}

const list = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);
const readList = <T>(call: () => CancelablePromise<ApiEnvelope<unknown>>) => async () => list<T>(await replyData(call()));

export const useComplianceFacts = (enabled = true) => useQuery({ queryKey: complianceKeys.facts, queryFn: readList<Fact>(() => listComplianceFacts()), staleTime: 0, enabled, retry: 1 });
export const useComplianceAddresses = (enabled = true) =>
  useQuery({ queryKey: complianceKeys.addresses, queryFn: readList<Address>(() => listComplianceAddresses()), staleTime: 0, enabled, retry: 1 });
export const useComplianceDocuments = (enabled = true) =>
  useQuery({ queryKey: complianceKeys.documents, queryFn: readList<ComplianceDocument>(() => listComplianceDocuments()), staleTime: 0, enabled, retry: 1 });
export const useComplianceBundles = (enabled = true) =>
  useQuery({ queryKey: complianceKeys.bundles, queryFn: readList<Bundle>(() => listComplianceBundles()), staleTime: 0, enabled, retry: 1 });
export const useComplianceClassification = (enabled = true) =>
  useQuery({ queryKey: complianceKeys.classification, queryFn: async () => (await replyData(getComplianceClassification<Classification>())) ?? {}, staleTime: 0, enabled, retry: 1 });

export type WriteResult<T> = { ok: true; data: T } | { ok: false; error: string };

/** Runs one compliance write; on success every compliance read is read again. */
export async function complianceWrite<T = unknown>(call: () => CancelablePromise<ApiEnvelope<T>> | Promise<ApiEnvelope<T>>): Promise<WriteResult<T>> {
  try {
    const data = await replyData(call());
    void queryClient.invalidateQueries({ queryKey: COMPLIANCE_KEY });
    return { ok: true, data };
  } catch (error) {
    return { ok: false, error: apiErrorMessage(error) ?? SAVE_FAILED };
  }
}
