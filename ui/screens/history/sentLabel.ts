import { dayLabel, timeOfDay } from "../../core";

/** "Sent Today at 14:05:09", "Sent 3 December 2026 at 09:12:00". */
export function sentLabel(sentAt: string, now = new Date()): string {
  return `Sent ${dayLabel(sentAt, now)} at ${timeOfDay(sentAt)}`;
}
