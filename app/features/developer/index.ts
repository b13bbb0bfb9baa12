// The developer platform: API keys, webhooks and the consent page's rules.
export { ApiKeysTab } from "./components/ApiKeysTab";
export { WebhooksTab } from "./components/WebhooksTab";
export { WebhookPage } from "./components/WebhookPage";
export { ConsentPage } from "./components/ConsentPage";
