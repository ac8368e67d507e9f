#!/usr/bin/env bash
# Renders the icon's PNG sizes from zemlar.svg (needs rsvg-convert from
# librsvg2-bin). The PNGs are committed, so building needs neither.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" zemlar.svg -o "zemlar-$size.png"
done
