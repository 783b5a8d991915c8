// The colour a new project is stored with: a random 24-bit value written as "#" and lower-case
// hexadecimal without leading zeros (so one to six digits).
export function randomIconColor(random: () => number = Math.random): string {
  return `#${Math.floor(random() * 16777215).toString(16)}`;
}
