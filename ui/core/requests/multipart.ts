// multipart/form-data bodies of text fields (RFC 7578), framed with CRLF as browsers send them.
// Each body gets a fresh random boundary that none of its values contains.

const BOUNDARY_ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

export function newBoundary(): string {
  const random = crypto.getRandomValues(new Uint8Array(24));
  let tail = "";
  for (const byte of random) tail += BOUNDARY_ALPHABET[byte % BOUNDARY_ALPHABET.length];
  return `----OstrelanFormBoundary${tail}`;
}

export function multipartContentType(boundary: string): string {
  return `multipart/form-data; boundary=${boundary}`;
}

// Line breaks become CRLF in names and values, as a browser's form does before encoding.
function crlf(text: string): string {
  return text.replace(/\r\n|\r|\n/g, "\r\n");
}

// A name sits in a quoted parameter: quotes and line breaks are percent-escaped, as browsers do,
// so no name can end the parameter or the header line.
function quotedName(name: string): string {
  return `"${crlf(name).replaceAll('"', "%22").replaceAll("\r", "%0D").replaceAll("\n", "%0A")}"`;
}

/** The body for the given fields; pass no boundary for a fresh one. */
export function multipartBody(
  fields: ReadonlyArray<readonly [string, string]>,
  boundary: string = newBoundary(),
): { body: string; boundary: string } {
  const values = fields.map(([, value]) => crlf(value));
  let chosen = boundary;
  while (values.some((value) => value.includes(chosen))) chosen = newBoundary();
  const parts = fields.map(
    ([name], i) => `--${chosen}\r\nContent-Disposition: form-data; name=${quotedName(name)}\r\n\r\n${values[i]}\r\n`,
  );
  return { body: `${parts.join("")}--${chosen}--\r\n`, boundary: chosen };
}
