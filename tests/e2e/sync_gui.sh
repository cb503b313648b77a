# shellcheck shell=bash
# What the sync tests do in a copy's windows, after lib.sh: the bar's LEDs read off the screen, a
# note's text read through the clipboard, a note typed into and saved as a user does.

# "R G B" of the LED of note NUMBER on the bar whose client area starts at BX BY.
# shellcheck disable=SC2046  # x and y as two arguments
led_of() { pixel_at $(control_point "$1" "$2" LED "$3"); }

# led_is BX BY NUMBER "R G B": true when the LED shows that colour now.
led_is() { [[ $(led_of "$1" "$2" "$3") == "$4" ]]; }

# The text of the note window whose client area starts at X Y, through the clipboard.
note_text() {
    click_control "$1" "$2" "note text" 0 100 56
    sleep 0.2
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.2
    xclip -selection clipboard -o 2>/dev/null
}

# note_type X Y TEXT: replaces the text of the note window at X Y.
note_type() {
    click_control "$1" "$2" "note text" 0 100 56
    sleep 0.2
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$3"
}

# note_save X Y: the save button twice, which saves with the importance in the record.
note_save() {
    click_control "$1" "$2" "save button"
    sleep 0.2
    click_control "$1" "$2" "save button"
}

# note_button BX BY NUMBER: clicks the note's button on the bar.
note_button() { click_control "$1" "$2" "note button" "$3"; }

# A visible window titled Memovane other than the ones given (the other bars).
memovane_window_but() {
    local id mine
    for id in $(xdotool search --onlyvisible --name '^Memovane$' 2>/dev/null); do
        mine=1
        for other in "$@"; do [[ $id == "$other" ]] && mine=0; done
        ((mine)) && { echo "$id"; return 0; }
    done
    return 1
}
