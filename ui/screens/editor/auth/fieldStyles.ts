// The look of the Authorization section's fields: the dialogs' form field, at the editor's text
// size.
export const authLabel = "mb-1 block text-sm font-medium text-gray-700 dark:text-gray-300";

export const authInput =
  "w-full rounded-lg border border-gray-500 bg-white px-3 py-2 text-sm text-gray-900 outline-none transition-colors focus:border-transparent focus:ring-2 focus:ring-blue-500 dark:border-gray-500 dark:bg-gray-900 dark:text-white";
