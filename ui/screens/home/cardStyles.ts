// The look both kinds of home card share: 320 × 256, never shrinking, faintly brand-tinted.
export const cardFrame =
  "relative h-64 w-80 shrink-0 cursor-pointer rounded-3xl border border-brand/10 bg-brand/5 p-4 transition-colors hover:bg-brand/10 dark:border-blue-900/20 dark:bg-black/20 dark:hover:bg-black/50";
