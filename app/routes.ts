import { type RouteConfig, index, route } from "@react-router/dev/routes";

// The UI kit page exists only in development builds.
const devRoutes = import.meta.env?.DEV ? [route("dev/kit", "routes/dev.kit.tsx")] : [];

export default [index("routes/home.tsx"), ...devRoutes] satisfies RouteConfig;
