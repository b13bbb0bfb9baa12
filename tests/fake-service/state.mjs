// The stand-in service's mutable state: the request log, the control rules
// (fail, delay, hold), the held replies, the tokens it has issued (each to
// the user id of its account), and the
// call node's scripted ring statuses and the status queries it answered.

export function createState() {
  return {
    nextId: 1,
    nextAnswer: 1,
    requests: [],
    rules: [],
    held: [],
    tokens: new Map(),
    ringStatuses: new Map(),
    acks: [],
    /** Profile fields changed through PATCH /users/profile. */
    profilePatch: {},
    reset() {
      this.profilePatch = {};
      this.requests = [];
      this.rules = [];
      this.tokens.clear();
      this.ringStatuses.clear();
      this.acks = [];
    },
  };
}

/**
 * Whether a rule's target names this request: by operation name, or by
 * method and path; `when` narrows it to requests whose body has those
 * field values.
 */
export function ruleMatches(rule, request) {
  if (rule.operation !== undefined && rule.operation !== request.operation) return false;
  if (rule.method !== undefined && rule.method.toUpperCase() !== request.method) return false;
  if (rule.path !== undefined && rule.path !== request.path && rule.path !== request.template) return false;
  if (rule.when !== undefined) {
    const body = request.body;
    if (typeof body !== "object" || body === null) return false;
    for (const [field, value] of Object.entries(rule.when)) {
      if (JSON.stringify(body[field]) !== JSON.stringify(value)) return false;
    }
  }
  return true;
}

/**
 * The first rule of a kind for this request; a rule with `after` lets that
 * many matching requests through first, one with `times` is used up after
 * that many.
 */
export function takeRule(state, kind, request) {
  const index = state.rules.findIndex((rule) => {
    if (rule.kind !== kind || !ruleMatches(rule, request)) return false;
    if (rule.after > 0) {
      rule.after -= 1;
      return false;
    }
    return true;
  });
  if (index < 0) return null;
  const rule = state.rules[index];
  if (rule.times !== undefined) {
    rule.times -= 1;
    if (rule.times <= 0) state.rules.splice(index, 1);
  }
  return rule;
}
