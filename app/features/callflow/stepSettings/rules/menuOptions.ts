// A phone menu's options: one per digit, each its own branch. Changing a
// digit moves the branch's link with it; removing an option unlinks it.
import { menuKeys, type MenuKey, type StepData } from "../../model";

/** The digits a caller can press, in the order "Add option" takes them. */
export const MENU_DIGITS = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0"] as const;

export interface BranchLinks {
  targetOf(branch: string): string | null;
  link(branch: string, targetId: string): void;
  unlink(branch: string): void;
}

export const firstFreeDigit = (keys: readonly MenuKey[]): string | null => MENU_DIGITS.find((d) => !keys.some((k) => k.digit === d)) ?? null;

/** The keys with one more option, or null when every digit is in use. */
export function addOption(data: StepData): MenuKey[] | null {
  const keys = menuKeys(data);
  const digit = firstFreeDigit(keys);
  return digit ? [...keys, { digit, label: `Option ${digit}` }] : null;
}

/** Gives option `index` another digit; its link goes with it. */
export function changeDigit(data: StepData, index: number, digit: string, links: BranchLinks): MenuKey[] {
  const keys = menuKeys(data);
  const key = keys[index];
  if (!key || key.digit === digit || keys.some((k) => k.digit === digit)) return keys;
  const target = links.targetOf(key.digit);
  links.unlink(key.digit);
  if (target) links.link(digit, target);
  return keys.map((k, i) => (i === index ? { ...k, digit } : k));
}

export function removeOption(data: StepData, index: number, links: BranchLinks): MenuKey[] {
  const keys = menuKeys(data);
  const key = keys[index];
  if (!key) return keys;
  links.unlink(key.digit);
  return keys.filter((_, i) => i !== index);
}

export const renameOption = (data: StepData, index: number, label: string): MenuKey[] => menuKeys(data).map((k, i) => (i === index ? { ...k, label } : k));
