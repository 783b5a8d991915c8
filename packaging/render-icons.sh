#!/usr/bin/env bash
# Renders the application icon (assets/lumet.svg) to the hicolor PNG sizes that are committed
# under icons/. Run by hand after changing the SVG; the build itself never renders.
# Needs librsvg2-bin and optipng.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256 512; do
  mkdir -p "icons/${size}x${size}"
  out="icons/${size}x${size}/dev.pelloric.ostrelan.png"
  rsvg-convert -w "$size" -h "$size" ../assets/lumet.svg -o "$out"
  optipng -quiet -o7 -strip all "$out"
done
