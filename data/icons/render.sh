#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders velmora.svg into the PNGs kept next to it, so that building needs no SVG renderer.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48; do
    rsvg-convert --width "$size" --height "$size" --output "velmora-$size.png" velmora.svg
done
