// The Body section of the request editor: the body-type radios and, below them, the view for
// the chosen type. The body text belongs to the request editor; both text editors edit it.

import { BodyTypeRadioGroup } from "./BodyTypeRadioGroup";
import { JsonBodyEditor } from "./JsonBodyEditor";
import { RawBodyEditor } from "./RawBodyEditor";

export interface BodyEditorProps {
  body: string;
  setBody: (body: string) => void;
  bodyType: string;
  setBodyType: (bodyType: string) => void;
}

function BodyView({ body, setBody, bodyType }: Omit<BodyEditorProps, "setBodyType">) {
  switch (bodyType) {
    case "none":
      return <p className="py-10 text-center text-sm text-gray-400">This request does not have a body</p>;
    case "json":
      return <JsonBodyEditor value={body} onChange={setBody} />;
    case "form-data":
      return <p className="p-4 text-sm text-gray-500">Form Data editor will be here (Key-Value pairs)</p>;
    case "x-www-form-urlencoded":
      return <p className="p-4 text-sm text-gray-500">x-www-form-urlencoded editor will be here (Key-Value pairs)</p>;
    case "raw":
      return <RawBodyEditor value={body} onChange={setBody} />;
    default:
      return null;
  }
}

export function BodyEditor({ body, setBody, bodyType, setBodyType }: BodyEditorProps) {
  return (
    <div className="flex h-full min-h-0 flex-col">
      <BodyTypeRadioGroup bodyType={bodyType} setBodyType={setBodyType} />
      <BodyView body={body} setBody={setBody} bodyType={bodyType} />
    </div>
  );
}
