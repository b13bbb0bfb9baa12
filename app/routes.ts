import { type RouteConfig, index, route } from "@react-router/dev/routes";

// The UI kit page exists only in development builds.
const devRoutes = import.meta.env?.DEV ? [route("dev/kit", "routes/dev.kit.tsx")] : [];

export default [
  index("routes/home.tsx"),
  route("login", "routes/login.tsx"),
  route("oauth/consent", "routes/oauth.consent.tsx"),
  route("signup", "routes/signup.tsx"),
  route("signup/verify", "routes/signup.verify.tsx"),
  route("forgot-password", "routes/forgot-password.tsx"),
  route("reset-password", "routes/reset-password.tsx"),
  route("join", "routes/join.tsx"),
  route("onboarding", "routes/onboarding.tsx"),
  ...devRoutes,
] satisfies RouteConfig;
