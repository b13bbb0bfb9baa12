// The picture on the right of the sign-up and onboarding pages: a phone's
// call card and a message bubble over soft rings, drawn in the page's own
// colours so it suits both themes.
export function CoverPicture() {
  return (
    <svg viewBox="0 0 400 400" role="presentation" aria-hidden className="h-auto w-full max-w-[420px]">
      <circle cx="200" cy="200" r="180" fill="none" stroke="currentColor" strokeOpacity="0.12" strokeWidth="2" />
      <circle cx="200" cy="200" r="130" fill="none" stroke="currentColor" strokeOpacity="0.18" strokeWidth="2" />
      <circle cx="200" cy="200" r="80" fill="currentColor" fillOpacity="0.08" />
      <rect x="118" y="92" width="164" height="216" rx="22" fill="currentColor" fillOpacity="0.95" />
      <rect x="132" y="110" width="136" height="180" rx="12" fill="var(--qm-accent)" fillOpacity="0.9" />
      <circle cx="200" cy="160" r="24" fill="currentColor" fillOpacity="0.9" />
      <path d="M190 152c2 9 7 15 16 19l5-5c1-1 3-1 4 0l6 4c1 1 1 3 0 4l-3 4c-3 2-7 3-11 1-12-5-21-14-26-26-2-4-1-8 1-11l4-3c1-1 3-1 4 0l4 6c1 1 1 3 0 4z" fill="var(--qm-accent)" transform="translate(-6 -4) scale(1.02)" />
      <rect x="152" y="202" width="96" height="10" rx="5" fill="currentColor" fillOpacity="0.85" />
      <rect x="166" y="222" width="68" height="8" rx="4" fill="currentColor" fillOpacity="0.55" />
      <circle cx="170" cy="262" r="14" fill="#e5484d" />
      <circle cx="230" cy="262" r="14" fill="#30a46c" />
      <path d="M262 74h88a14 14 0 0 1 14 14v36a14 14 0 0 1-14 14h-58l-18 14v-14h-12a14 14 0 0 1-14-14V88a14 14 0 0 1 14-14z" fill="currentColor" fillOpacity="0.95" />
      <rect x="266" y="92" width="72" height="8" rx="4" fill="var(--qm-accent)" fillOpacity="0.8" />
      <rect x="266" y="110" width="48" height="8" rx="4" fill="var(--qm-accent)" fillOpacity="0.5" />
      <circle cx="86" cy="300" r="10" fill="currentColor" fillOpacity="0.4" />
      <circle cx="330" cy="320" r="6" fill="currentColor" fillOpacity="0.3" />
    </svg>
  );
}
