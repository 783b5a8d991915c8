import { useState } from "react";
import { byteSizeText, type HttpResponse, type KeptBody } from "../../core";
import { BinaryBody } from "./BinaryBody";
import { PaneMessage } from "./PaneMessage";
import { useImageUrl } from "./useImageUrl";
import type { SaveSource } from "./useSaveResponse";

interface ImagePreviewProps {
  response: HttpResponse & { kept: KeptBody };
  mediaType: string;
  source: SaveSource;
}

/**
 * The image, fitted in the pane and centred, with its pixel size and byte size under it. An <img>
 * draws an SVG without running its scripts. Bytes that do not draw fall back to the binary notice.
 */
export function ImagePreview({ response, mediaType, source }: ImagePreviewProps) {
  const image = useImageUrl(source.key, response.kept, mediaType);
  const [pixels, setPixels] = useState<{ url: string; width: number; height: number } | null>(null);
  const [broken, setBroken] = useState<string | null>(null);

  if (image.status === "loading") return <PaneMessage>Loading image...</PaneMessage>;
  if (image.status === "failed") return <BinaryBody response={response} source={source} note={image.message} />;
  if (broken === image.url)
    return <BinaryBody response={response} source={source} note="The image could not be drawn." />;

  const size = byteSizeText(response.kept.size);
  const shown = pixels?.url === image.url ? pixels : null;
  return (
    <figure className="absolute inset-0 m-0 flex flex-col items-center justify-center gap-2 p-4">
      {/* The box takes the room left by the caption; the image shrinks to fit it, never grows. */}
      <div className="flex min-h-0 w-full flex-1 items-center justify-center">
        <img
          src={image.url}
          alt="Response image"
          onLoad={(event) =>
            setPixels({
              url: image.url,
              width: event.currentTarget.naturalWidth,
              height: event.currentTarget.naturalHeight,
            })
          }
          onError={() => setBroken(image.url)}
          className="max-h-full max-w-full object-contain"
        />
      </div>
      <figcaption className="text-xs text-gray-600 dark:text-gray-400">
        {shown ? `${shown.width} × ${shown.height}, ${size}` : size}
      </figcaption>
    </figure>
  );
}
