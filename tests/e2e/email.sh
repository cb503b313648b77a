#!/usr/bin/env bash
# The envelope of a note hands its text to the desktop's mail handler as a mailto: link (here a
# stand-in registered through xdg-mime that records the link it gets); with no handler, or a link
# too long for any command line, the text goes to the clipboard with a message.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

command -v xdg-open >/dev/null || fail "xdg-open is missing (package xdg-utils)"
dir=$MEMOVANE_DATA_DIR

# A desktop of our own: no system-wide handlers, none of the user's.
export HOME=$E2E_TMP/home XDG_DATA_HOME=$E2E_TMP/home/.local/share XDG_CONFIG_HOME=$E2E_TMP/home/.config
export XDG_DATA_DIRS=$E2E_TMP/no-data XDG_CONFIG_DIRS=$E2E_TMP/no-config
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION BROWSER KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
received=$E2E_TMP/received.url
cat >"$E2E_TMP/mailer" <<EOF
#!/bin/sh
printf '%s' "\$1" >"$received.part" && mv "$received.part" "$received"
EOF
chmod +x "$E2E_TMP/mailer"
desktop=$XDG_DATA_HOME/applications/stand-in-mailer.desktop
cat >"$desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Stand-in mailer
Exec=$E2E_TMP/mailer %u
MimeType=x-scheme-handler/mailto;
EOF
xdg-mime default stand-in-mailer.desktop x-scheme-handler/mailto
assert_eq stand-in-mailer.desktop "$(xdg-mime query default x-scheme-handler/mailto)" "registered mail handler"

# Three yellow notes, which open by themselves: 1 at 100,100, 2 at 400,100, 3 at 700,100 (px).
# Written as UTF-8 bytes, whatever the locale: "Zoë łódź 日本".
special=$'Tom & Jerry #1: 100% "sure"? a+b=c\r\nZo\xc3\xab \xc5\x82\xc3\xb3d\xc5\xba \xe6\x97\xa5\xe6\x9c\xac\r\n&subject=no&cc=x@example.org'
long=$(head -c 60000 /dev/zero | tr '\0' '&') # 180,000 bytes once encoded: over the 128 KiB an argument may have
note() { printf '0\r\n0\r\n1\r\n%s\r\n1500\r\n%s' "$2" "$3" >"$dir/Memovane $1.txt"; }
note 1 1500 "$special"
note 2 6000 abc
note 3 10500 "$long"


# A note's save button (client 156,0, 45 x 25) and envelope (156,92, 45 x 17), inside its 3-px frame.
click_save() { click_control "$1" 100 "save button"; }
click_email() { click_control "$1" 100 "e-mail button"; }
send() { # X: arm the save, then the envelope
    click_save "$1"
    sleep 0.3
    click_email "$1"
}

# What the stand-in got, decoded as a mail program reads a mailto: body.
decoded_body() {
    /usr/bin/python3 - "$received" <<'EOF'
import sys, urllib.parse
url = open(sys.argv[1], encoding="ascii").read()
assert url.startswith("mailto:?body="), url[:40]
body = url[len("mailto:?body="):]
assert not any(c in body for c in "&#? \r\n"), "a bare delimiter in the body"
sys.stdout.buffer.write(urllib.parse.unquote(body, encoding="utf-8", errors="strict").encode("utf-8"))
EOF
}

start_memovane
pid=$MEMOVANE_PID
wait_window_name Memovane 15 >/dev/null
for x in 100 400 700; do wait_until 5 "no note at $x,100" window_at "$x" 100 >/dev/null; done

# --- Handed over: the stand-in gets the link, and decoding it gives the text back exactly.
send 400
wait_until 10 "the mail handler got nothing for note 2" test -s "$received"
assert_eq "mailto:?body=abc" "$(cat "$received")" "link for abc"
rm "$received"

send 100
wait_until 10 "the mail handler got nothing for note 1" test -s "$received"
decoded_body >"$E2E_TMP/body"
printf '%s' "$special" >"$E2E_TMP/expected"
cmp -s "$E2E_TMP/expected" "$E2E_TMP/body" || fail "note 1 arrived as '$(cat "$E2E_TMP/body")'"
rm "$received"
window_at 100 100 >/dev/null || fail "note 1 closed after e-mailing"
[[ -z $(xdotool search --onlyvisible --name '^Note Copied to Clipboard$' 2>/dev/null) ]] || fail "a message after a hand-over"

# The clipboard holds the text exactly, and the message says so; the note stays open.
fallback() { # X EXPECTED-FILE SHOT
    send "$1"
    local box
    box=$(wait_window_name "Note Copied to Clipboard" 10)
    [[ ! -e $received ]] || fail "the mail handler was run for the note at $1"
    xclip -o -selection clipboard >"$E2E_TMP/clipboard" || fail "nothing on the clipboard"
    cmp -s "$2" "$E2E_TMP/clipboard" || fail "the clipboard holds $(wc -c <"$E2E_TMP/clipboard") other bytes"
    screenshot "$E2E_TMP/$3"
    keep_screenshot "$E2E_TMP/$3"
    xdotool windowactivate --sync "$box" key Return
    wait_until 5 "the message stays" bash -c "! xdotool search --onlyvisible --name '^Note Copied to Clipboard\$' >/dev/null"
    window_at "$1" 100 >/dev/null || fail "the note at $1 closed"
}

# --- Too long for a command line: the fallback, not a crash.
printf '%s' "$long" >"$E2E_TMP/expected_long"
fallback 700 "$E2E_TMP/expected_long" email_long.png

# --- No mail handler any more: the fallback.
rm "$desktop" "$XDG_CONFIG_HOME/mimeapps.list"
assert_eq "" "$(xdg-mime query default x-scheme-handler/mailto)" "handler after removing it"
fallback 100 "$E2E_TMP/expected" email_fallback.png

kill -0 "$pid" || fail "the program ended"
kill -TERM "$pid"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status"
