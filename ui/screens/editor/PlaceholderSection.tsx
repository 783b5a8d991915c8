// The sections that have no function yet: a heading and one line saying what will go there.
const placeholders: Readonly<Record<string, { heading: string; text: string }>> = Object.freeze({
  Settings: { heading: "Settings", text: "Request settings will go here." },
});

export function PlaceholderSection({ section }: { section: string }) {
  const placeholder = Object.hasOwn(placeholders, section) ? placeholders[section] : undefined;
  if (!placeholder) return null;
  return (
    <div className="p-4">
      <h3 className="mb-2 text-sm font-semibold text-gray-700 dark:text-gray-300">{placeholder.heading}</h3>
      <p className="text-sm text-gray-500 dark:text-gray-400">{placeholder.text}</p>
    </div>
  );
}
