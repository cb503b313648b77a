#!/usr/bin/python3
"""What a screen reader reads of the running program over AT-SPI, and what it is told.

Run by screen_reader.sh, with the program started over a data folder that holds note 2 saved red
(open by itself), note 4 saved blue and an archive record deleted on DELETED_ON; slot 5 is empty.
Prints what it checks; exits 1 at the first thing that is not so.
"""
import os
import sys
import time

import pyatspi
from gi.repository import GLib

DELETED_ON = os.environ["DELETED_ON"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def walk(node, depth=0):
    yield node
    if depth > 12:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def application(timeout=15):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "memovane":
                return app
        time.sleep(0.1)
    fail("no application 'memovane' on the accessibility bus")


def window(app, name, timeout=5):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.name == name and showing(w):
                return w
        time.sleep(0.1)
    names = [app.getChildAtIndex(i).name for i in range(app.childCount)]
    fail(f"no shown window named '{name}' (windows: {names})")


def find(root, test, what, timeout=5):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for node in walk(root):
            if showing(node) and test(node):
                return node
        time.sleep(0.1)
    fail(f"nothing shown in '{root.name}' is {what}")


def button(root, name):
    return find(root, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == name,
                f"a button named '{name}'")


def press(node):
    node.queryAction().doAction(0)


def bar_controls(bar):
    """The note buttons and the lights, by the number they start with."""
    buttons, lights = {}, {}
    for node in walk(bar):
        if node.name.startswith("Note ") and node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            buttons[int(node.name.split(",")[0].split()[1])] = node
        elif " light, " in node.name:
            lights[int(node.name.split()[1])] = node
    if sorted(buttons) != list(range(1, 21)) or sorted(lights) != list(range(1, 21)):
        fail(f"the bar shows buttons {sorted(buttons)} and lights {sorted(lights)}, not 1 to 20 of each")
    return buttons, lights


def expect(actual, wanted, what):
    if actual != wanted:
        fail(f"{what}: '{actual}', not '{wanted}'")
    print(f"ok: {what}: '{actual}'")


app = application()
bar = window(app, "Memovane")
buttons, lights = bar_controls(bar)

# --- Each slot says what it holds, and no two slots of different kinds read alike.
for number, holds in [(2, "saved, red importance, open"), (4, "saved, blue importance"), (5, "empty")]:
    expect(buttons[number].name, f"Note {number}, {holds}", f"button {number}'s name")
    expect(buttons[number].description, "Open or close notes", f"button {number}'s description")
    expect(lights[number].name, f"Note {number} light, {holds}", f"light {number}'s name")
    expect(lights[number].description, f"Note {number}, {holds}", f"light {number}'s description")

# --- The note that opened by itself is a window named after it, its number label reads its number.
note2 = window(app, "Note 2")
number = find(note2, lambda n: n.getRole() == pyatspi.ROLE_LABEL, "a label")
expect(number.name, "2", "note 2's number label")
expect(number.description, "Click and hold to move this note", "note 2's number label's description")

# --- A note saved through its window renames its button, and the bridge says so.
events = []
button_events = []


def on_name(event):
    # The source, asked now, gives its new name.
    events.append(event.source.name if event.source else None)
    # The window's notice of the same change carries the same words; only the button's own count.
    if event.source and event.source.getRole() == pyatspi.ROLE_PUSH_BUTTON:
        button_events.append(event.source.name)


pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")


def pump(seconds):
    """Runs the event loop that delivers events for a while."""
    loop = GLib.MainLoop()
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()


def wait_event(name, timeout=5):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        pump(0.1)
        if name in events:
            return
    fail(f"no accessible-name change to '{name}' arrived (seen: {events})")


pump(0.3)
press(buttons[5])
wait_event("Note 5, empty, open")
note5 = window(app, "Note 5")
text = find(note5, lambda n: n.getRole() == pyatspi.ROLE_TEXT, "a text box")
text.queryEditableText().setTextContents("Read out loud")
press(button(note5, "Save this note"))
press(button(note5, "Blue"))
events.clear()
button_events.clear()
wait_event("Note 5, saved, blue importance")
expect(buttons[5].name, "Note 5, saved, blue importance", "button 5's name after the save")
expect(lights[5].name, "Note 5 light, saved, blue importance", "light 5's name after the save")
pump(0.3)
expect(button_events.count("Note 5, saved, blue importance"), 1, "name changes told for button 5's save")

# --- The archive: the date as text, the offered slots by their notes, "All" by its own name.
press(button(bar, "Recover deleted notes"))
archive = window(app, "Notes from the Past")
find(archive, lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name.endswith(DELETED_ON),
     f"a label ending in the deletion date '{DELETED_ON}'")
print(f"ok: the archive reads 'This note was deleted on {DELETED_ON}'")
press(button(archive, "Recover this deleted note"))
find(archive, lambda n: n.name == "Note 1", "the choice 'Note 1'")
offered = sorted(int(n.name.split()[1]) for n in walk(archive)
                 if showing(n) and n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name.startswith("Note "))
expect(offered, [1, 3] + list(range(6, 21)), "the slots offered for a recovery")
press(button(archive, "Empty the deleted note archive"))
everything = button(archive, "Empty the whole archive")
expect(everything.description, "Empty the deleted note archive", "the 'All' button's description")
print("PASS")
