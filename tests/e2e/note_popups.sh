#!/usr/bin/env bash
# What a note shows: each pop-up column in its colours over the text box, and the three sizes.
# A cut-out of the note in each state is kept for a person to look at.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

border=3 # the note's frame, in pixels
# Note 3 stands at 1200, 1200 twips = 80, 80 px.
nx=80
ny=80


window_at() {
    local id
    for id in $(xdotool search --onlyvisible --class memovane 2>/dev/null); do
        [[ $(window_geometry "$id" | cut -d' ' -f1,2) == "$1 $2" ]] && { echo "$id"; return 0; }
    done
    return 1
}

# Screen point of a place in the note's client area, given in twips.
at() { echo $((nx + border + $1 / 15)) $((ny + border + $2 / 15)); }
# shellcheck disable=SC2046  # x and y as two arguments
click_twips() { click_at $(at "$1" "$2"); }
# shellcheck disable=SC2046
colour_at() { pixel_at $(at "$1" "$2") "$shot"; }
# shellcheck disable=SC2046
live_colour_at() { pixel_at $(at "$1" "$2"); }
not_yellow_at() { [[ $(live_colour_at "$1" "$2") != "255 255 128" ]]; }

# Windows colour 0xBBGGRR as "R G B".
rgb() { echo "$(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255))"; }

# Once the note shows the state, takes a screenshot, keeps the note's cut-out as note-NAME.png, leaves the screenshot in $shot.
snap() {
    local name=$1 w h
    read -r _ _ w h <<<"$(window_geometry "$note")"
    shot=$E2E_TMP/screen.png
    screenshot "$shot"
    convert "$shot" -crop "${w}x${h}+${nx}+${ny}" +repage "$E2E_TMP/note-$name.png" || fail "cannot cut out $name"
    keep_screenshot "$E2E_TMP/note-$name.png"
}

is_button_face() {
    local r g b
    read -r r g b <<<"$1"
    ((r == g && g == b && r > 180 && r < 255))
}

start_memovane
bar=$(wait_window_name Memovane 15)
read -r bx by _ <<<"$(window_geometry "$bar")"
click_at $((bx + 8 + 50 + 12)) $((by + 16 + 12))
note=$(wait_until 5 "note 3 did not open at $nx,$ny" window_at $nx $ny)
click_twips 1500 1200
xdotool type --delay 20 "Call Anna at 4"
# The first line of the text box holds dark pixels once the text is drawn.
text_shows() {
    local dark
    dark=$(import -window root -crop "100x16+$((nx + border + 4))+$((ny + border + 26))" -colorspace gray \
        -format '%[fx:minima.r*255]' info: 2>/dev/null) || return 1
    ((${dark%.*} < 100))
}
wait_until 3 "the typed text does not show" text_shows

# Colour column: pctColor(i) at 0, 360 + 225 i, 615 x 225 twips.
click_twips 300 187
wait_eq 3 "255 255 255" "pctColor(7) after clicking cmdColor" live_colour_at 307 2047
snap colour
palette=(0x80FFFF 0x80C0FF 0x80FF80 0xC0C0FF 0xFFC0C0 0xFFC0FF 0xFFFFC0 0xFFFFFF)
for i in {0..7}; do
    assert_eq "$(rgb "${palette[$i]}")" "$(colour_at 307 $((472 + 225 * i)))" "pctColor($i)"
done

# Size column: cmdPickSize(i) at 600, 360 + 255 i, 615 x 255 twips, on the button face.
click_twips 907 187
wait_until 3 "cmdPickSize(2) does not show" not_yellow_at 650 910
snap size
for i in 0 1 2; do
    is_button_face "$(colour_at 650 $((400 + 255 * i)))" || fail "cmdPickSize($i) is not a button: $(colour_at 650 $((400 + 255 * i)))"
done
assert_eq "255 255 128" "$(colour_at 307 1597)" "the colour column closed when the size column opened"

# Importance column and e-mail: pctLED(i) at 2340, 360 + 255 i; cmdEmail at 2340, 1380.
click_twips 2677 187
wait_eq 3 "0 0 255" "pctLED(3) after clicking cmdSave" live_colour_at 2677 1252
snap importance
leds=(0x00FF00 0x00FFFF 0x0000FF 0xFF0000)
for i in {0..3}; do
    assert_eq "$(rgb "${leds[$i]}")" "$(colour_at 2677 $((487 + 255 * i)))" "pctLED($i)"
done
is_button_face "$(colour_at 2380 1400)" || fail "cmdEmail is not shown: $(colour_at 2380 1400)"

# Delete confirmation: cmdDeleteVerify at 1680, 360, 660 x 255 twips.
click_twips 2010 187
wait_until 3 "cmdDeleteVerify does not show" not_yellow_at 1700 380
snap delete
is_button_face "$(colour_at 1700 380)" || fail "cmdDeleteVerify is not shown: $(colour_at 1700 380)"
assert_eq "255 255 128" "$(colour_at 2677 487)" "the importance column closed when delete was asked"
# A click on the text closes the pop-ups.
click_twips 1500 1800
wait_eq 3 "255 255 128" "where cmdDeleteVerify was, after a click on the text" live_colour_at 1700 380
snap closed
assert_eq "255 255 128" "$(colour_at 2900 2100)" "the text box, light yellow"
is_button_face "$(colour_at 2400 187)" || fail "cmdSave should stand on the button face, shows $(colour_at 2400 187)"
# The number label shows "3" in a darker grey at its middle, on the window's grey.
label=$(convert "$shot" -crop "33x25+$((nx + border + 80))+$((ny + border))" -colorspace gray -format '%[fx:minima.r*255]' info:)
((${label%.*} < 200)) || fail "the number label shows no number (darkest grey $label)"

# The three sizes from the size column, at the record's place.
sizes=("S 209 156" "M 209 281" "L 411 281")
for i in 0 1 2; do
    read -r name w h <<<"${sizes[$i]}"
    click_twips 907 187
    wait_until 3 "cmdPickSize($i) does not show" not_yellow_at 650 $((400 + 255 * i))
    click_twips 907 $((487 + 255 * i))
    wait_eq 3 "$nx $ny $w $h" "note window after choosing $name" window_geometry "$note"
    wait_eq 3 "255 255 128" "text box's far corner at size $name" pixel_at $((nx + w - 8)) $((ny + h - 8))
    snap "size-$name"
done
