import type { ApiRequestOptions } from "./types";

type Resolver<T> = (options: ApiRequestOptions) => Promise<T> | T;

/** The process-wide client configuration, written once at boot. */
export interface ApiConfig {
  BASE: string;
  VERSION: string;
  WITH_CREDENTIALS: boolean;
  CREDENTIALS: RequestCredentials;
  TOKEN?: string | Resolver<string>;
  USERNAME?: string | Resolver<string>;
  PASSWORD?: string | Resolver<string>;
  HEADERS?: Record<string, string> | Resolver<Record<string, string>>;
  ENCODE_PATH?: (path: string) => string;
}

export const DEFAULT_API_VERSION = "0.1.0";

export const apiConfig: ApiConfig = {
  BASE: "",
  VERSION: DEFAULT_API_VERSION,
  WITH_CREDENTIALS: false,
  CREDENTIALS: "include",
  TOKEN: undefined,
  USERNAME: undefined,
  PASSWORD: undefined,
  HEADERS: undefined,
  ENCODE_PATH: undefined,
};

export interface ApiClientSettings {
  baseUrl: string;
  appVersion?: string;
  version?: string;
}

export function configureApiClient({ baseUrl, appVersion, version = DEFAULT_API_VERSION }: ApiClientSettings): void {
  apiConfig.BASE = baseUrl;
  apiConfig.VERSION = version;
  apiConfig.WITH_CREDENTIALS = false;
  apiConfig.CREDENTIALS = "include";
  if (appVersion) apiConfig.HEADERS = { "X-App-Version": appVersion };
}

export function setApiToken(token: string | null | undefined): void {
  apiConfig.TOKEN = token ? token : undefined;
}

export function getApiToken(): string | undefined {
  return typeof apiConfig.TOKEN === "string" ? apiConfig.TOKEN : undefined;
}
