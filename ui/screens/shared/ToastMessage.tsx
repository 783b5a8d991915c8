// A toast's text with the reason under it, for errors that say why they happened (the host's
// message for a failed send, for example). Long reasons wrap, even inside a URL.
export function ToastMessage({ text, detail }: { text: string; detail: string }) {
  return (
    <div>
      <p>{text}</p>
      <p data-toast-detail="" className="mt-1 text-xs break-words">
        {detail}
      </p>
    </div>
  );
}
