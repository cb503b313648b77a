# shellcheck shell=bash
# What the sync tests do in a copy's windows, after lib.sh: the bar's LEDs read off the screen, a
# note's text read through the clipboard, a note typed into and saved as a user does.

# "R G B" of the LED of note NUMBER on the bar whose client area starts at BX BY.
led_of() { pixel_at $(($1 + 8 + ($3 - 1) * 25 + 12)) $(($2 + 12)); }

# led_is BX BY NUMBER "R G B": true when the LED shows that colour now.
led_is() { [[ $(led_of "$1" "$2" "$3") == "$4" ]]; }

# The text of the note window whose client area starts at X Y, through the clipboard.
note_text() {
    click_at $(($1 + 3 + 100)) $(($2 + 3 + 80))
    sleep 0.2
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.2
    xclip -selection clipboard -o 2>/dev/null
}

# note_type X Y TEXT: replaces the text of the note window at X Y.
note_type() {
    click_at $(($1 + 3 + 100)) $(($2 + 3 + 80))
    sleep 0.2
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$3"
}

# note_save X Y: the save button twice, which saves with the importance in the record.
note_save() {
    click_at $(($1 + 3 + 178)) $(($2 + 3 + 12))
    sleep 0.2
    click_at $(($1 + 3 + 178)) $(($2 + 3 + 12))
}

# note_button BX BY NUMBER: clicks the note's button on the bar.
note_button() { click_at $(($1 + 8 + ($3 - 1) * 25 + 12)) $(($2 + 16 + 12)); }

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
