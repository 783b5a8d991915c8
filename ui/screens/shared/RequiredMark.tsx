// The red asterisk that ends a required field's label.
export function RequiredMark() {
  return <span className="text-red-500">*</span>;
}
