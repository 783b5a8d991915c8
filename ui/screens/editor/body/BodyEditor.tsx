// The Body section of the request editor: the body-type radios and, below them, the view for
// the chosen type. The body text and the form rows belong to the request editor; both text
// editors edit the text, both form types the rows.

import type { KeyValueRow } from "../../../core";
import { KeyValueTable } from "../keyvalue/KeyValueTable";
import { BodyTypeRadioGroup } from "./BodyTypeRadioGroup";
import { JsonBodyEditor } from "./JsonBodyEditor";
import { RawBodyEditor } from "./RawBodyEditor";

export interface BodyEditorProps {
  body: string;
  setBody: (body: string) => void;
  bodyType: string;
  setBodyType: (bodyType: string) => void;
  formFields: readonly KeyValueRow[];
  setFormFields: (rows: KeyValueRow[]) => void;
}

function BodyView({ body, setBody, bodyType, formFields, setFormFields }: Omit<BodyEditorProps, "setBodyType">) {
  switch (bodyType) {
    case "none":
      return (
        <p className="py-10 text-center text-sm text-gray-500 dark:text-gray-400">This request does not have a body</p>
      );
    case "json":
      return <JsonBodyEditor value={body} onChange={setBody} />;
    case "form-data":
    case "x-www-form-urlencoded":
      return <KeyValueTable label="Form fields" rows={formFields} onChange={setFormFields} />;
    case "raw":
      return <RawBodyEditor value={body} onChange={setBody} />;
    default:
      return null;
  }
}

export function BodyEditor({ body, setBody, bodyType, setBodyType, formFields, setFormFields }: BodyEditorProps) {
  return (
    <div className="flex h-full min-h-0 flex-col">
      <BodyTypeRadioGroup bodyType={bodyType} setBodyType={setBodyType} />
      <BodyView
        body={body}
        setBody={setBody}
        bodyType={bodyType}
        formFields={formFields}
        setFormFields={setFormFields}
      />
    </div>
  );
}
