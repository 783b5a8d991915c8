// The Body section of the request editor: the body-type radios and, below them, the view for
// the chosen type. The body text and the form rows belong to the request editor; both text
// editors edit the text, both form types the rows.

import type { KeyValueRow, VariableScope } from "../../../core";
import { NO_SCOPES } from "../../shared/variables/noScopes";
import { KeyValueTable } from "../keyvalue/KeyValueTable";
import { BodyTypeRadioGroup } from "./BodyTypeRadioGroup";
import { FileBodyPicker } from "./FileBodyPicker";
import { JsonBodyEditor } from "./JsonBodyEditor";
import { RawBodyEditor } from "./RawBodyEditor";

export interface BodyEditorProps {
  body: string;
  setBody: (body: string) => void;
  bodyType: string;
  setBodyType: (bodyType: string) => void;
  formFields: readonly KeyValueRow[];
  setFormFields: (rows: KeyValueRow[]) => void;
  /** The variables `{{name}}` resolves against, for the colours and the JSON check. */
  scopes?: readonly VariableScope[];
}

function BodyView({
  body,
  setBody,
  bodyType,
  formFields,
  setFormFields,
  scopes,
}: Omit<BodyEditorProps, "setBodyType">) {
  switch (bodyType) {
    case "none":
      return (
        <p className="py-10 text-center text-sm text-gray-500 dark:text-gray-400">This request does not have a body</p>
      );
    case "json":
      return <JsonBodyEditor value={body} onChange={setBody} scopes={scopes} />;
    case "form-data":
    case "x-www-form-urlencoded":
      return <KeyValueTable label="Form fields" rows={formFields} onChange={setFormFields} scopes={scopes} />;
    case "raw":
      return <RawBodyEditor value={body} onChange={setBody} />;
    case "file":
      return <FileBodyPicker path={body} onChange={setBody} />;
    default:
      return null;
  }
}

export function BodyEditor({
  body,
  setBody,
  bodyType,
  setBodyType,
  formFields,
  setFormFields,
  scopes = NO_SCOPES,
}: BodyEditorProps) {
  return (
    <div className="flex h-full min-h-0 flex-col">
      <BodyTypeRadioGroup bodyType={bodyType} setBodyType={setBodyType} />
      <BodyView
        body={body}
        setBody={setBody}
        bodyType={bodyType}
        formFields={formFields}
        setFormFields={setFormFields}
        scopes={scopes}
      />
    </div>
  );
}
