// Temporary stand-in for the body editor until it lands: edits the same body text and type
// through the same props, without the JSON colouring.
interface BodyEditorProps {
  body: string;
  setBody: (body: string) => void;
  bodyType: string;
  setBodyType: (bodyType: string) => void;
}

const types = ['none', 'json', 'form-data', 'x-www-form-urlencoded', 'raw'];

export function PendingBodyEditor({ body, setBody, bodyType, setBodyType }: BodyEditorProps) {
  return (
    <div className="flex flex-col gap-2">
      <select aria-label="Body type" value={bodyType} onChange={(event) => setBodyType(event.target.value)}>
        {types.map((type) => (
          <option key={type}>{type}</option>
        ))}
      </select>
      <textarea
        aria-label="Body"
        value={body}
        onChange={(event) => setBody(event.target.value)}
        className="h-40 w-full rounded border border-gray-300 p-2 font-mono text-sm"
      />
    </div>
  );
}
