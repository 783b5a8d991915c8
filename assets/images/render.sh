#!/usr/bin/env bash
# Renders the image sources in this folder to the PNGs (and the raw window icon) that are
# committed beside them. Run by hand after changing an SVG; the build itself never renders.
# Needs librsvg2-bin, optipng, pngquant and imagemagick.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

optimize() {  # png in $tmp, destination (optimised in $tmp, so optipng leaves no backup beside it)
  optipng -quiet -o7 -strip all "$1"
  mv "$1" "$2"
}

render() {  # svg, png, width, height
  rsvg-convert -w "$3" -h "$4" "$1" -o "$tmp/out.png"
  optimize "$tmp/out.png" "$2"
}

render logo_ostrelan.svg ../logo_ostrelan.png 800 800
# The wide wordmark is mostly flat colour: a palette keeps it small without visible change.
rsvg-convert -w 3853 -h 859 logo-ostrelan.svg -o "$tmp/wordmark.png"
pngquant --force --speed 1 --quality 90-100 --strip --output "$tmp/wordmark-q.png" "$tmp/wordmark.png"
optimize "$tmp/wordmark-q.png" logo-ostrelan.png
render ostrelan-card.svg ostrelan-card.png 1436 1110

# The repository link icon is a palette image (with per-entry transparency).
rsvg-convert -w 512 -h 512 github.svg -o "$tmp/github.png"
pngquant --force --speed 1 --strip --output "$tmp/github-q.png" "$tmp/github.png"
optimize "$tmp/github-q.png" github.png

# Window icon: 32x32, straight (not premultiplied) RGBA, also kept as raw bytes for embedding.
render ../lumet.svg window-icon.png 32 32
convert window-icon.png -depth 8 rgba:window-icon.rgba
