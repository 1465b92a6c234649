#!/usr/bin/env bash
# Draws the sign-up dialog's pictures (logo, close button, consent box) with ImageMagick into
# src/images. Run from anywhere; the results are committed.
set -euo pipefail
out="$(cd "$(dirname "${BASH_SOURCE[0]}")/../src/images" && pwd)"
mkdir -p "$out/close" "$out/CheckBox/checked"

# The logo: a four-pointed spark and the maker's name.
convert -size 198x41 xc:none -fill '#00c4ff' \
    -draw "polygon 20,4 25,16 37,20 25,24 20,36 15,24 3,20 15,16" \
    -font DejaVu-Sans-Bold -pointsize 24 -fill '#dcebff' -annotate +46+29 'Zelbor' "$out/logo.png"

# The close cross in three states.
close() {
    convert -size 14x14 xc:none -stroke "$1" -strokewidth 2 -draw "line 2,2 11,11" -draw "line 11,2 2,11" \
        "$out/close/$2.png"
}
close '#8aa4c4' normal
close '#dcebff' hover
close '#00c4ff' pressed

# The consent box: a rounded square, with a tick when checked.
box() {
    local border="$1" fill="$2" tick="$3" file="$4"
    local args=(-size 16x16 xc:none -stroke "$border" -strokewidth 1 -fill "$fill"
                -draw "roundrectangle 0.5,0.5 15.5,15.5 2,2")
    if [ -n "$tick" ]; then
        args+=(-stroke "$tick" -strokewidth 2 -fill none -draw "polyline 4,8 7,11 12,5")
    fi
    convert "${args[@]}" "$file"
}
box '#5d7a9e' '#2a4567' '' "$out/CheckBox/normal.png"
box '#00c4ff' '#2a4567' '' "$out/CheckBox/hover.png"
box '#3b5270' '#26374d' '' "$out/CheckBox/disabled.png"
box '#00c4ff' '#009f5f' '#ffffff' "$out/CheckBox/checked/normal.png"
box '#00c4ff' '#00b06d' '#ffffff' "$out/CheckBox/checked/hover.png"
box '#3b5270' '#106b59' '#9fb3c8' "$out/CheckBox/checked/disabled.png"
