/** Success (2xx) reads green; every other status, 1xx and 3xx included, reads red. */
export function statusColorClass(status: number): string {
  return status >= 200 && status <= 299 ? "text-green-700 dark:text-green-400" : "text-red-700 dark:text-red-400";
}
