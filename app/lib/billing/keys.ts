// The billing queries' cache keys, written once here.
export const billingKeys = {
  all: ["billing"] as const,
  overview: ["billing", "overview"] as const,
  plans: ["billing", "plans"] as const,
  pricing: ["billing", "pricing"] as const,
};

/** The balance's first read, whose reply seeds the local row. */
export const balanceSeedKey = ["balance", "seed"] as const;
