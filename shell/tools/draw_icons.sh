#!/usr/bin/env bash
# Renders the Quillmere mark (draw_mark.mjs) and derives every icon file the shell ships from it.
# Re-run after changing the drawing; the outputs are committed.
#   shell/tools/draw_icons.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$here/../icons"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# PNGs without time stamps or other chunks that change from run to run.
png_flags=(-strip -define png:exclude-chunks=date,time,tIME -define png:color-type=6 -depth 8)

# The master drawing, 1024 x 1024, downscaled for every size.
node "$here/draw_mark.mjs" > "$work/mark.mvg"
convert -size 1024x1024 xc:none -draw "$(cat "$work/mark.mvg")" "$work/master.png"

for size in 32 128 256 512; do
  convert "$work/master.png" -filter Lanczos -resize ${size}x${size} "${png_flags[@]}" "PNG32:$work/$size.png"
done
cp "$work/32.png" "$out/32x32.png"
cp "$work/128.png" "$out/128x128.png"
cp "$work/256.png" "$out/128x128@2x.png"

# The default window icon is compiled in as raw RGBA, rows top to bottom.
convert "$work/32.png" -depth 8 "RGBA:$out/32x32.rgba"

# Windows icon with the usual sizes.
for size in 16 24 48 64; do
  convert "$work/master.png" -filter Lanczos -resize ${size}x${size} "${png_flags[@]}" "PNG32:$work/$size.png"
done
convert "$work/16.png" "$work/24.png" "$work/32.png" "$work/48.png" "$work/64.png" "$work/256.png" "$out/icon.ico"

# macOS icon: PNG-carrying chunks of 128, 256 and 512 pixels.
node "$here/make_icns.mjs" "$out/icon.icns" \
  ic07="$work/128.png" ic08="$work/256.png" ic09="$work/512.png"
