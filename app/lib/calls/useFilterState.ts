import { useCallback, useMemo, useRef, useState } from "react";
import { defaultPropertyKey, EMPTY_FILTER, type CallFilter, type Conjunction, type FilterConfiguration, type FilterRule } from "./filterModel";

export interface FilterState {
  filter: CallFilter;
  /** The filter has at least one rule. */
  active: boolean;
  configuration: FilterConfiguration;
  /** Adds a rule for the default property (its first operator and default value); yields its id. */
  addRule(): string;
  /** Sets the value of the first rule of the property, or adds such a rule. */
  narrowTo(property: string, value: string): void;
  updateRule(id: string, change: Partial<Omit<FilterRule, "id">>): void;
  removeRule(id: string): void;
  setConjunction(conjunction: Conjunction): void;
  /** Back to no rules, joined by "and". */
  clear(): void;
}

export function useFilterState(configuration: FilterConfiguration, initial: CallFilter = EMPTY_FILTER): FilterState {
  const [filter, setFilter] = useState<CallFilter>(initial);
  const counter = useRef(0);
  const configRef = useRef(configuration);
  configRef.current = configuration;

  const newRule = useCallback((property: string, value?: string): FilterRule => {
    counter.current += 1;
    const p = configRef.current.properties[property];
    return { id: `rule-${counter.current}`, property, operator: p?.operators[0] ?? "", value: value ?? p?.defaultValue ?? "" };
  }, []);

  const addRule = useCallback(() => {
    const rule = newRule(defaultPropertyKey(configRef.current));
    setFilter((f) => ({ ...f, rules: [...f.rules, rule] }));
    return rule.id;
  }, [newRule]);

  const narrowTo = useCallback(
    (property: string, value: string) => {
      setFilter((f) => {
        const index = f.rules.findIndex((r) => r.property === property);
        if (index < 0) return { ...f, rules: [...f.rules, newRule(property, value)] };
        return { ...f, rules: f.rules.map((r, i) => (i === index ? { ...r, value } : r)) };
      });
    },
    [newRule],
  );

  const updateRule = useCallback((id: string, change: Partial<Omit<FilterRule, "id">>) => {
    setFilter((f) => ({
      ...f,
      rules: f.rules.map((r) => {
        if (r.id !== id) return r;
        // A new property starts again from its first operator and its default value.
        if (change.property !== undefined && change.property !== r.property) {
          const p = configRef.current.properties[change.property];
          return { ...r, property: change.property, operator: p?.operators[0] ?? "", value: p?.defaultValue ?? "" };
        }
        return { ...r, ...change };
      }),
    }));
  }, []);

  const removeRule = useCallback((id: string) => setFilter((f) => ({ ...f, rules: f.rules.filter((r) => r.id !== id) })), []);
  const setConjunction = useCallback((conjunction: Conjunction) => setFilter((f) => (f.conjunction === conjunction ? f : { ...f, conjunction })), []);
  const clear = useCallback(() => setFilter(EMPTY_FILTER), []);

  const offerOr = configuration.offerOr !== false;
  const effective = offerOr || filter.conjunction === "and" ? filter : { ...filter, conjunction: "and" as const };
  return useMemo(
    () => ({ filter: effective, active: effective.rules.length > 0, configuration, addRule, narrowTo, updateRule, removeRule, setConjunction, clear }),
    [effective, configuration, addRule, narrowTo, updateRule, removeRule, setConjunction, clear],
  );
}
