// Class names of the small dialogs' form fields and buttons, shared so every dialog looks alike.
export const fieldLabel = "mb-1 block text-sm font-medium text-gray-700 dark:text-gray-300";

export const fieldInput =
  "w-full rounded-xl border border-gray-500 px-4 py-2 outline-none transition-colors focus:border-transparent focus:ring-2 focus:ring-blue-500 dark:border-gray-500 dark:bg-gray-900 dark:text-white";

export const buttonRow = "flex justify-end gap-3";

const buttonShape = "rounded-xl px-4 py-2 font-medium transition-colors";

export const secondaryButton = `${buttonShape} text-gray-600 hover:bg-gray-100 dark:text-gray-300 dark:hover:bg-gray-700`;

const disabledLook = "disabled:cursor-not-allowed disabled:opacity-50";

export const primaryButton = `${buttonShape} bg-brand text-white hover:bg-brand/90 ${disabledLook}`;

export const destructiveButton = `${buttonShape} bg-red-600 text-white hover:bg-red-700 ${disabledLook}`;

/** A paragraph that says what went wrong, in a dialog. */
export const errorNote = "rounded-xl bg-red-50 px-4 py-2 text-red-700 dark:bg-red-900/20 dark:text-red-300";
