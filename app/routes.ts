import { type RouteConfig, index, route } from "@react-router/dev/routes";

// The development pages (UI kit, composer, WhatsApp and call-panel previews) exist only in development
// builds, and in the browser tests' builds, which ask for them.
const devPages = import.meta.env?.DEV || (typeof process !== "undefined" && process.env.QUILLMERE_DEV_PAGES === "1");
const devRoutes = devPages
  ? [
      route("dev/kit", "routes/dev.kit.tsx"),
      route("dev/composer", "routes/dev.composer.tsx"),
      route("dev/whatsapp", "routes/dev.whatsapp.tsx"),
      route("dev/call-panel", "routes/dev.call-panel.tsx"),
    ]
  : [];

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
