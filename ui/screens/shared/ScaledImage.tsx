// An <img> whose picture is decoded once at the size it is shown rather than at the packaged
// size: the packaged pictures are several thousand pixels wide, and the page would otherwise
// keep megabytes of decoded pixels for a 208 px logo or a 128 px card picture. The scaled copy
// is made once per source and size and shared by every image that shows it. Where the page
// cannot scale (no canvas, no createImageBitmap) the packaged picture is shown as it is.
import { useEffect, useState } from "react";

export interface ScaledImageProps {
  src: string;
  alt: string;
  /** Shown size in CSS pixels. */
  width: number;
  height: number;
  className?: string;
}

const scaled = new Map<string, Promise<string>>();

async function scale(src: string, width: number, height: number): Promise<string> {
  const ratio = Math.max(1, Math.ceil(window.devicePixelRatio || 1));
  const pixelWidth = Math.round(width * ratio);
  const pixelHeight = Math.round(height * ratio);
  const blob = await (await fetch(src)).blob();
  const bitmap = await createImageBitmap(blob, {
    resizeWidth: pixelWidth,
    resizeHeight: pixelHeight,
    resizeQuality: "high",
  });
  try {
    const canvas = document.createElement("canvas");
    canvas.width = pixelWidth;
    canvas.height = pixelHeight;
    const context = canvas.getContext("2d");
    if (!context) throw new Error("no 2d canvas");
    context.imageSmoothingQuality = "high";
    context.drawImage(bitmap, 0, 0, pixelWidth, pixelHeight);
    const png = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/png"));
    if (!png) throw new Error("canvas gave no picture");
    return URL.createObjectURL(png);
  } finally {
    bitmap.close();
  }
}

function scaledSource(src: string, width: number, height: number): Promise<string> {
  const key = `${src} ${width}x${height}`;
  let pending = scaled.get(key);
  if (!pending) {
    pending =
      typeof createImageBitmap === "function" ? scale(src, width, height).catch(() => src) : Promise.resolve(src);
    scaled.set(key, pending);
  }
  return pending;
}

export function ScaledImage({ src, alt, width, height, className }: ScaledImageProps) {
  const [shown, setShown] = useState<string | undefined>(undefined);

  useEffect(() => {
    let current = true;
    void scaledSource(src, width, height).then((url) => {
      if (current) setShown(url);
    });
    return () => {
      current = false;
    };
  }, [src, width, height]);

  return <img src={shown} alt={alt} width={width} height={height} draggable={false} className={className} />;
}
