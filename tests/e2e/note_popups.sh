#!/usr/bin/env bash
# What a note shows: each pop-up column in its colours over the text box, and the three sizes.
# A cut-out of the note in each state is kept for a person to look at.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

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

# A point of a control of the note (lib.sh's places): its middle, or a point inside it.
at() { control_point "$nx" "$ny" "$@"; }
click() { click_control "$nx" "$ny" "$@"; }
# shellcheck disable=SC2046  # x and y as two arguments
colour_at() { pixel_at $(at "$@") "$shot"; }
# shellcheck disable=SC2046
live_colour_at() { pixel_at $(at "$@"); }
not_yellow_at() { [[ $(live_colour_at "$@") != "255 255 128" ]]; }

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

start_and_open_note 3 "$nx" "$ny"
click "note text" 0 100 56
xdotool type --delay 20 "Call Anna at 4"
# The first line of the text box holds dark pixels once the text is drawn.
text_shows() {
    local dark x y
    read -r x y <<<"$(at "note text" 0 4 2)"
    dark=$(import -window root -crop "100x16+$x+$y" -colorspace gray -format '%[fx:minima.r*255]' info: 2>/dev/null) ||
        return 1
    ((${dark%.*} < 100))
}
wait_until 3 "the typed text does not show" text_shows

# The colour choices, in the note colours.
click "colour button"
wait_eq 3 "255 255 255" "the white colour choice after a click on the colour button" live_colour_at "colour choice" 7
snap colour
palette=(0x80FFFF 0x80C0FF 0x80FF80 0xC0C0FF 0xFFC0C0 0xFFC0FF 0xFFFFC0 0xFFFFFF)
colours=(yellow orange green pink blue purple turquoise white)
for i in {0..7}; do
    assert_eq "$(rgb "${palette[$i]}")" "$(colour_at "colour choice" "$i")" "the ${colours[$i]} colour choice"
done

# The size choices S, M and L, on the button face.
sizes=(S M L)
click "size button"
wait_until 3 "the size choice L does not show" not_yellow_at "size choice" 2 3 2
snap size
for i in 0 1 2; do
    is_button_face "$(colour_at "size choice" "$i" 3 2)" ||
        fail "the size choice ${sizes[$i]} is not a button: $(colour_at "size choice" "$i" 3 2)"
done
assert_eq "255 255 128" "$(colour_at "colour choice" 5)" "the colour choices closed when the size choices opened"

# The importance choices and the e-mail button, after a first click on the save button.
click "save button"
wait_eq 3 "0 0 255" "the blue importance choice after a click on the save button" live_colour_at "importance choice" 3
snap importance
leds=(0x00FF00 0x00FFFF 0x0000FF 0xFF0000)
importances=(green yellow red blue)
for i in {0..3}; do
    assert_eq "$(rgb "${leds[$i]}")" "$(colour_at "importance choice" "$i")" "the ${importances[$i]} importance choice"
done
is_button_face "$(colour_at "e-mail button" 0 2 1)" || fail "the e-mail button is not shown: $(colour_at "e-mail button" 0 2 1)"

# The Delete? confirmation.
click "delete button"
wait_until 3 "the Delete? confirmation does not show" not_yellow_at "Delete?" 0 1 1
snap delete
is_button_face "$(colour_at "Delete?" 0 1 1)" || fail "the Delete? confirmation is not shown: $(colour_at "Delete?" 0 1 1)"
assert_eq "255 255 128" "$(colour_at "importance choice" 0)" "the importance choices closed when Delete? was asked"
# A click on the text closes the pop-ups.
click "note text" 0 100 96
wait_eq 3 "255 255 128" "where the Delete? confirmation was, after a click on the text" live_colour_at "Delete?" 0 1 1
snap closed
assert_eq "255 255 128" "$(colour_at "note text" 0 193 116)" "the text box, light yellow"
is_button_face "$(colour_at "save button" 0 4 12)" ||
    fail "the save button should stand on the button face, shows $(colour_at "save button" 0 4 12)"
# The number shows "3" in a darker grey, on the window's grey.
read -r x y w h <<<"${E2E_PLACES[number]}"
label=$(convert "$shot" -crop "${w}x${h}+$((nx + x))+$((ny + y))" -colorspace gray -format '%[fx:minima.r*255]' info:)
((${label%.*} < 200)) || fail "the note's number does not show (darkest grey $label)"

# The three sizes from the size choices, at the record's place.
sizes=("S 209 156" "M 209 281" "L 411 281")
for i in 0 1 2; do
    read -r name w h <<<"${sizes[$i]}"
    click "size button"
    wait_until 3 "the size choice $name does not show" not_yellow_at "size choice" "$i" 3 2
    click "size choice" "$i"
    wait_eq 3 "$nx $ny $w $h" "note window after choosing $name" window_geometry "$note"
    wait_eq 3 "255 255 128" "text box's far corner at size $name" pixel_at $((nx + w - 8)) $((ny + h - 8))
    snap "size-$name"
done
