import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { reactRouter } from "@react-router/dev/vite";
import tailwindcss from "@tailwindcss/vite";
import { defineConfig, loadEnv, type Plugin } from "vite";
import { serviceAddressProblem } from "./app/lib/api/build-settings-check.ts";

// Refuses to build pages that would talk to a service over the network in
// the clear (see build-settings-check.ts).
function serviceAddressCheck(): Plugin {
  return {
    name: "quillmere-service-address",
    config(_config, { mode }) {
      const env = loadEnv(mode, process.cwd(), "VITE_");
      const problem = serviceAddressProblem(env.VITE_API_BASE_URL);
      if (problem) throw new Error(problem);
    },
  };
}

// The database adapter brings its own LokiJS; the in-memory adapter the
// database module takes from "lokijs" comes from that same copy, so the pages
// carry one LokiJS instead of two.
const adapterLokijs = fileURLToPath(new URL("./node_modules/@nozbe/watermelondb/node_modules/lokijs", import.meta.url));

export default defineConfig({
  plugins: [serviceAddressCheck(), tailwindcss(), reactRouter()],
  resolve: { alias: existsSync(adapterLokijs) ? [{ find: /^lokijs(\/.*)?$/, replacement: `${adapterLokijs}$1` }] : [] },
  server: { port: 5173, strictPort: true },
});
