#!/usr/bin/env python3
"""Every crash state of every write: each operation that writes is done by crash_child and killed
at each of its file-system calls in turn (strace's fault injection, SIGKILL as the call is entered,
so the call itself never happens); the program is started again on what is left, ended in order,
and what the folders hold is checked. Then the same operation is done again and must succeed.

  crash_states.py CHILD [OP...] [--jobs N] [--report FILE] [--keep]

How a call is named across runs: strace counts an injection's calls per thread and per system
call, and, with -P, only the calls on the selected paths. A first run traces everything and finds
the paths the operation touches between the child's two markers; a second run traces only those
paths (as every kill run then does), so the k-th call of a system call in a thread's list is the
one that `inject=CALL:signal=KILL:when=k` stops. Each kill run's own trace must end that thread at
the same call, with the same arguments, or the state counts as missed (and fails).
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SLOT = "2"  # note 3
SAVED = "saved-three\r\nsecond line"
TYPED = "typed-three \u00e9t\u00e9 \U0001F600"
ARCHIVED = "archived-one"
THEIRS = "theirs-three"
CONFLICT = "Memovane 3.sync-conflict-20260101-101010-ABCDEFG.txt"
THEIRS_AGAIN = "theirs-three-again"

# The calls an operation is killed at; the markers are statfs on names nothing else uses.
TRACED = "%file,%desc"
LINE = re.compile(r"^(\d+) +(.*)$")
CALL = re.compile(r"^([a-z0-9_]+)\((.*)$")


def norm(text):
    return text.replace("\r\n", "\n").rstrip("\n")


class Root:
    """One state's folders: the data folder, the earlier folder beside it, the journals' and the
    lock socket's folders."""

    def __init__(self, base):
        self.path = tempfile.mkdtemp(prefix="mcs", dir=base)
        self.data = os.path.join(self.path, "d")
        self.state = os.path.join(self.path, "s")
        self.runtime = os.path.join(self.path, "r")
        for d in (self.data, self.state, self.runtime):
            os.makedirs(d, mode=0o700, exist_ok=True)
        self.journals = None

    def env(self):
        env = dict(os.environ)
        env.update(
            XDG_STATE_HOME=self.state,
            XDG_RUNTIME_DIR=self.runtime,
            HOME=self.path,
            QT_QPA_PLATFORM="offscreen",
            DBUS_SESSION_BUS_ADDRESS="disabled:",
            LC_ALL="C.UTF-8",
            LANGUAGE="",
        )
        env.pop("MEMOVANE_DATA_DIR", None)
        return env

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class Sweep:
    def __init__(self, child, base):
        self.child = child
        self.base = base

    def run(self, root, args, strace=None, timeout=60):
        cmd = [self.child, root.data] + args
        if strace:
            cmd = ["strace", "-f", "-qq", "-yy"] + strace + ["--"] + cmd
        return subprocess.run(cmd, env=root.env(), capture_output=True, text=True, timeout=timeout)

    def fresh(self, op, template=None):
        root = Root(self.base)
        if template:
            for name in ("d", "d-earlier"):
                src = os.path.join(template.path, name)
                if os.path.isdir(src):
                    shutil.rmtree(os.path.join(root.path, name), ignore_errors=True)
                    shutil.copytree(src, os.path.join(root.path, name), symlinks=True)
        else:
            r = self.run(root, ["prepare", op])
            if r.returncode != 0:
                raise RuntimeError(f"prepare {op}: {r.stderr}")
        r = self.run(root, ["state-folder"])
        root.journals = r.stdout.strip()
        return root

    def inventory(self, root):
        r = self.run(root, ["inventory"])
        if r.returncode != 0:
            raise RuntimeError(f"inventory: {r.stderr}")
        return json.loads(r.stdout)

    @staticmethod
    def to(root_from, root_to, text):
        # The journals' folder is named by a hash of the data folder: each root has its own.
        for a, b in ((root_from.journals, root_to.journals), (root_from.path, root_to.path)):
            text = text.replace(a, b)
        return text


def parse_trace(path):
    """[(tid, call, text)] in the order strace wrote them; a call split by another thread's is
    taken where it began."""
    calls = []
    with open(path, errors="replace") as f:
        for raw in f:
            m = LINE.match(raw.rstrip("\n"))
            if not m:
                continue
            tid, rest = int(m.group(1)), m.group(2)
            if rest.startswith("<...") or rest.startswith("+++") or rest.startswith("---"):
                continue
            c = CALL.match(rest)
            if not c:
                continue
            # The call and its arguments, without what it returned.
            text = re.sub(r"( <unfinished \.\.\.>| += .*)$", "", rest)
            calls.append((tid, c.group(1), text))
    return calls


def marked(calls):
    begin = next(i for i, c in enumerate(calls) if ".crash-marker-begin" in c[2])
    end = next(i for i, c in enumerate(calls) if ".crash-marker-end" in c[2])
    return begin, end


FD = re.compile(r"\b\d+<")
PATH_ARG = re.compile(r'"(/[^"]*)"|<(/[^>]*)>')


def paths_in(text, paths):
    found = {m.group(1) or m.group(2) for m in PATH_ARG.finditer(text)}
    return [p for p in paths if p in found]


def touched_paths(calls, begin, end, roots):
    paths = set()
    for _, _, text in calls[begin + 1:end]:
        for m in PATH_ARG.finditer(text):
            p = m.group(1) or m.group(2)
            if "crash-marker" in p or "(deleted)" in p or "/#" in p:
                continue
            if any(p == r or p.startswith(r + "/") for r in roots):
                paths.add(p)
    return sorted(paths)


def states_of(calls, begin, end):
    """The kill points of the calls between the markers: (call, k, tid, text, reachable)."""
    count = {}
    first = {}  # (call, k) -> index of the first call of any thread that is its k-th of that call
    ordinal = []
    for i, (tid, name, text) in enumerate(calls):
        k = count.get((tid, name), 0) + 1
        count[(tid, name)] = k
        first.setdefault((name, k), i)
        ordinal.append(k)
    out = []
    seen = set()
    for i in range(begin + 1, end):
        tid, name, text = calls[i]
        if "crash-marker" in text:
            continue
        key = (name, ordinal[i])
        if key in seen:
            continue
        seen.add(key)
        out.append({"call": name, "k": ordinal[i], "tid": tid, "text": text, "reachable": first[key] == i})
    return out


# Calls after which a killed process leaves the files as they were before them.
INERT = {"read", "pread64", "readv", "newfstatat", "fstat", "stat", "lstat", "statx", "statfs", "fstatfs",
         "access", "faccessat", "faccessat2", "fsync", "fdatasync", "sync_file_range", "close", "lseek",
         "readlink", "readlinkat", "getdents64", "fcntl", "flock", "poll", "ppoll", "inotify_add_watch",
         "fadvise64", "mmap", "munmap", "fgetxattr", "getxattr", "lgetxattr", "ioctl", "dup", "dup2", "dup3"}


def inert(state):
    if state["call"] in INERT:
        return True
    if state["call"] in ("openat", "open"):
        flags = state["text"]
        return not any(f in flags for f in ("O_CREAT", "O_TRUNC", "O_TMPFILE", "O_WRONLY", "O_RDWR"))
    return False


def killed_at(path, name, k):
    """The text of the k-th `name` call of the thread that the kill stopped there, or None."""
    calls = parse_trace(path)
    count = {}
    last = {}
    hit = []
    for tid, n, text in calls:
        c = count.get((tid, n), 0) + 1
        count[(tid, n)] = c
        last[tid] = (n, c, text)
    for tid, (n, c, text) in last.items():
        if n == name and c == k:
            hit.append(text)
    return hit[0] if len(hit) == 1 else None


def write_copy(root, name, text):
    # A note file as another machine saves it: five header lines, then the text, CR LF throughout.
    with open(os.path.join(root.data, name), "wb") as f:
        f.write(("0\r\n0\r\n0\r\n1200\r\n1200\r\n" + text).encode("utf-8"))


def texts_in(inv):
    return [norm(t) for t in inv.get("notes", {}).values()], [norm(t) for t in inv.get("archive", [])]


class Op:
    """What the operation must leave, whatever the state; the duplicates each may leave."""

    def __init__(self, name, required, after, duplicates=None, redo_first=False, again=None, holds=None, redo_holds=None):
        self.name = name
        # The next start does it again before anything else (the earlier folder's move).
        self.redo_first = redo_first
        # What makes the operation's second time do the same work (a new conflict copy).
        self.again = again
        self.required = required  # texts that must be in a note or the archive after the restart
        self.after = after  # what the same operation done again must have left
        self.duplicates = duplicates or {}  # text -> archive records of it allowed after a restart
        self.holds = holds or []  # (pre, post) -> True or what is wrong, after the restart
        self.redo_holds = redo_holds or []  # (before, after) -> the same, for the operation done again


def note_is(text):
    return lambda inv: norm(inv["notes"].get(SLOT, "")) == norm(text) or f"note 3 holds {inv['notes'].get(SLOT)!r}"


def note_gone(inv):
    return SLOT not in inv["notes"] or f"note 3 is back, holding {inv['notes'][SLOT]!r}"


def archived(text):
    def check(inv):
        return any(norm(text) in t for t in texts_in(inv)[1]) or f"{text!r} is not in the archive"
    return check


def in_a_note(text):
    def check(inv):
        return any(norm(text) in t for t in texts_in(inv)[0]) or f"{text!r} is in no note"
    return check


def kept(text):
    def check(inv):
        notes, archive = texts_in(inv)
        return any(norm(text) in t for t in notes + archive) or f"{text!r} is in no note and not in the archive"
    return check


def saved_or_typed_over(pre, post):
    # The typing brought back and saved by the restart's close replaces the saved text, as a save does.
    if norm(post["notes"].get(SLOT, "")) == norm(TYPED):
        return True
    return kept(SAVED)(post)


def deleted_whole(pre, post):
    """A delete is done or not: the note gone and its typing archived, or the note holding the
    typing and no record of it."""
    archived_typing = any(norm(TYPED) in a for a in texts_in(post)[1])
    if SLOT not in post["notes"]:
        return archived_typing or "note 3 is gone and its typing is not in the archive"
    if archived_typing:
        return f"the deleted note came back, holding {post['notes'][SLOT]!r}, and its typing is in the archive too"
    return norm(post["notes"][SLOT]) == norm(TYPED) or f"note 3 came back without its typing: {post['notes'][SLOT]!r}"


def note_unchanged(before, after):
    return before["notes"].get(SLOT) == after["notes"].get(SLOT) or \
        f"note 3 holds {after['notes'].get(SLOT)!r}, not {before['notes'].get(SLOT)!r} as before"


EARLIER_DUE = "2031-03-04T05:06:07Z"
NEW_DUE = "2032-08-09T10:11:12Z"


def due_old_or_new(pre, post):
    """Note 1's time is kept; note 3 has no time or the new one; the file reads whole."""
    due = post.get("due", {})
    if due.get("0") != EARLIER_DUE:
        return f"note 1's due time is {due.get('0')!r}, not {EARLIER_DUE!r}"
    if due.get(SLOT) not in (None, NEW_DUE):
        return f"note 3's due time is {due.get(SLOT)!r}"
    return post.get("dueWhole", True) or "the due file is damaged"


def due_new(inv):
    due = inv.get("due", {})
    return (due.get(SLOT) == NEW_DUE and due.get("0") == EARLIER_DUE) or f"due times {due!r}"


def archive_empty(inv):
    return not inv["archive"] or f"the archive holds {len(inv['archive'])} records"


def no_copy(inv):
    return CONFLICT not in inv["files"] or "the conflict copy is still there"


def all_moved(inv):
    left = [n for n in inv["earlier"] if n.startswith("Memovane") or n.startswith(".Memovane")]
    return not left or f"left in the earlier folder: {left}"


def options_new(inv, expected):
    return inv.get("options") == expected or f"options file {inv.get('options')!r}, not {expected!r}"


OPS = {
    "save": Op("save", [TYPED], [note_is(TYPED)], {TYPED: 1}),
    "empty-save": Op("empty-save", [], [note_gone]),
    "delete": Op("delete", [TYPED], [note_gone, archived(TYPED)], {TYPED: 1}, holds=[deleted_whole]),
    "recover": Op("recover", [ARCHIVED, SAVED], [in_a_note(ARCHIVED)], {ARCHIVED: 2}),
    "empty-archive": Op("empty-archive", [SAVED], [archive_empty]),
    "journal-append": Op("journal-append", [TYPED], []),
    "journal-rewrite": Op("journal-rewrite", [TYPED], []),
    "conflict": Op("conflict", [SAVED, THEIRS], [no_copy, archived(THEIRS), archived(THEIRS_AGAIN)], {THEIRS: 1},
                   again=lambda root: write_copy(root, CONFLICT, THEIRS_AGAIN)),
    "move": Op("move", [SAVED, ARCHIVED], [all_moved], redo_first=True),
    "options": Op("options", [SAVED, ARCHIVED], []),
    "due": Op("due", [SAVED, ARCHIVED], [due_new], holds=[due_old_or_new]),
    # Killed before its journal goes, the typing comes back into the note (and the restart's close
    # saves it there); killed after its record, it is in the archive too. Done again, the close
    # leaves the note's file as it was.
    "close-typing": Op("close-typing", [TYPED], [kept(TYPED)], {TYPED: 1}, holds=[saved_or_typed_over],
                       redo_holds=[note_unchanged]),
}
DATA_NAMES = re.compile(r"^(Memovane [0-9]+\.txt|Memovane Archive\.txt|Memovane Options\.txt|Memovane Due\.txt|\.memovane\.lock)$")


def check_state(op, pre, started, post):
    """What is wrong with what the restart found and left: a list of findings."""
    wrong = []
    notes, archive = texts_in(post)
    for text in op.required:
        t = norm(text)
        if not any(t in n for n in notes) and not any(t in a for a in archive):
            wrong.append(f"{text!r} is in no note and not in the archive")
    if op.name in ("delete", "empty-save") and SLOT not in pre["notes"] and SLOT in post["notes"]:
        wrong.append(f"note 3 was gone after the kill, and the restart brought it back: {post['notes'][SLOT]!r}")
    for m in started.get("messages", []):
        if ("deleted on another machine" in m or "removed outside Memovane" in m) and op.name in ("delete", "empty-save"):
            wrong.append(f"told: {m!r}")
    for text, allowed in op.duplicates.items():
        n = sum(1 for a in archive if norm(text) in a)
        if n > allowed:
            wrong.append(f"{n} archive records of {text!r}, at most {allowed} allowed")
    for text in (TYPED, SAVED, ARCHIVED, THEIRS):
        if text not in op.duplicates:
            n = sum(1 for a in archive if norm(text) in a)
            if n > 1:
                wrong.append(f"{n} archive records of {text!r}")
    for check in op.holds:
        r = check(pre, post)
        if r is not True:
            wrong.append(r)
    if post.get("archiveWhole") is False:
        wrong.append("the archive ends in a torn record")
    if post["journals"]:
        wrong.append(f"journals left after an orderly end: {post['journals']}")
    if not started.get("ended", False):
        wrong.append("the orderly end was called off")
    return wrong


def check_redo(op, redo, before, inv, new_options):
    wrong = []
    for check in op.redo_holds:
        r = check(before, inv)
        if r is not True:
            wrong.append(f"done again: {r}")
    if redo.returncode != 0:
        wrong.append(f"done again, it failed (status {redo.returncode}): {redo.stderr.strip()[-400:]}")
    for check in op.after:
        r = check(inv)
        if r is not True:
            wrong.append(f"done again: {r}")
    if op.name == "options":
        r = options_new(inv, new_options)
        if r is not True:
            wrong.append(f"done again: {r}")
    strays = [n for n in inv["files"] if not DATA_NAMES.match(n) and n != CONFLICT]
    if strays:
        wrong.append(f"done again, the data folder still holds {strays}")
    return wrong


def explore(sweep, opname, jobs, keep):
    op = OPS[opname]
    t0 = time.monotonic()
    template = sweep.fresh(opname)
    # First every call, to find the paths; then only those, as the kill runs count them.
    probe = sweep.fresh(opname, template)
    full = os.path.join(probe.path, "full.log")
    r = sweep.run(probe, ["op", opname], ["-e", f"trace={TRACED}", "-o", full])
    if r.returncode != 0:
        raise RuntimeError(f"{opname}: the operation failed untouched: {r.stderr}")
    new_options = sweep.inventory(probe).get("options")
    calls = parse_trace(full)
    begin, end = marked(calls)
    roots = [probe.data, probe.data + "-earlier", probe.journals, probe.state]
    paths = touched_paths(calls, begin, end, roots)
    all_calls = sum(1 for c in calls[begin + 1:end] if "crash-marker" not in c[2])

    lint, in_place = durability(calls, begin, end, roots)

    chosen = sweep.fresh(opname, template)
    sel = os.path.join(chosen.path, "selected.log")
    select = ["-e", f"trace={TRACED}"]
    for p in paths + [chosen.data + "/.crash-marker-begin", chosen.data + "/.crash-marker-end"]:
        select += ["-P", Sweep.to(probe, chosen, p)]
    r = sweep.run(chosen, ["op", opname], select + ["-o", sel])
    if r.returncode != 0:
        raise RuntimeError(f"{opname}: the operation failed traced: {r.stderr}")
    calls = parse_trace(sel)
    begin, end = marked(calls)
    states = states_of(calls, begin, end)

    def kill(state, root):
        """Runs the operation killed at the state's call (to its end when None); a finding when
        the kill did not land there."""
        log = os.path.join(root.path, "kill.log")
        opts = ["-e", f"trace={TRACED}"]
        for p in (state or {}).get("paths", paths):
            opts += ["-P", Sweep.to(probe, root, p)]
        if state is not None:
            opts += ["-e", f"inject={state['call']}:signal=KILL:when={state['k']}"]
        r = sweep.run(root, ["op", opname], opts + ["-o", log])
        if state is None:
            return None if r.returncode == 0 else f"the operation failed: {r.stderr.strip()[-400:]}"
        if r.returncode not in (-9, 128 + 9):
            return f"not killed (status {r.returncode})"
        at = killed_at(log, state["call"], state["k"])
        expected = Sweep.to(chosen, root, state["text"])

        # Stopped as it began, or split by another thread's call in either trace: what the call
        # returned through its arguments may be missing from either text. Descriptor numbers may
        # differ from run to run (a worker closes the old archive).
        def cut(t):
            return FD.sub("<", t.split(" <unfinished", 1)[0]).rstrip(", )")
        if not at or not (cut(expected).startswith(cut(at)) or cut(at).startswith(cut(expected))):
            return f"killed at {at!r}, not at {expected!r}"
        return None

    def after_crash(state, root):
        """Starts again on what the crash left, ends in order, does the operation again."""
        wrong = []
        pre = sweep.inventory(root)
        if op.redo_first:
            redo = sweep.run(root, ["op", opname])
        s = sweep.run(root, ["start"])
        if s.returncode != 0:
            return {"state": state, "wrong": [f"the restart failed: {s.stderr.strip()[-400:]}"]}
        started = json.loads(s.stdout.strip().splitlines()[-1])
        post = sweep.inventory(root)
        wrong += check_state(op, pre, started, post)
        if not op.redo_first:
            if op.again:
                op.again(root)
            redo = sweep.run(root, ["op", opname])
        wrong += check_redo(op, redo, post, sweep.inventory(root), new_options)
        return {"state": state, "wrong": wrong, "told": started.get("messages", []), "left": pre["files"] + pre["journals"],
                "duplicates": {t: sum(1 for a in texts_in(post)[1] if norm(t) in a) for t in (TYPED, SAVED, THEIRS, ARCHIVED)}}

    def one(state):
        root = sweep.fresh(opname, template)
        try:
            missed = kill(state, root)
            # Under load the kill's trace now and then shows no thread ending at the call
            # (another thread's calls in between): that run is taken again on a fresh copy, a
            # state still missed then fails.
            for _ in range(2):
                if not (missed and state is not None):
                    break
                root.remove()
                root = sweep.fresh(opname, template)
                missed = kill(state, root)
            if missed and state is not None:
                return {"state": state, "wrong": [missed], "missed": True}
            result = after_crash(state, root)
            if missed:
                result["wrong"].insert(0, missed)
            return result
        finally:
            if not keep:
                root.remove()

    def torn(base, path, content, label):
        root = sweep.fresh(opname, base)
        try:
            for name in os.listdir(base.journals):
                shutil.copy2(os.path.join(base.journals, name), os.path.join(root.journals, name))
            with open(Sweep.to(probe, root, path), "wb") as f:
                f.write(content)
            return after_crash({"call": "power cut", "k": 0, "text": label}, root)
        finally:
            if not keep:
                root.remove()

    # A call that another thread's call of the same count hides is reached with only its own
    # files selected, where that count no longer comes first.
    for st in states:
        if not st["reachable"]:
            mine = {Sweep.to(probe, chosen, p): p for p in paths}
            own = paths_in(st["text"], list(mine))
            sub = [c for c in calls if ".crash-marker-" in c[2] or paths_in(c[2], own)]
            b, e = marked(sub)
            for alt in states_of(sub, b, e):
                if alt["reachable"] and alt["text"] == st["text"] and alt["tid"] == st["tid"]:
                    st.update(reachable=True, k=alt["k"], paths=[mine[p] for p in own])
                    break
    reachable = [s for s in states if s["reachable"]]
    # A state no kill reaches is the same on disk as the next one a kill reaches when no call
    # in between changes what a killed process leaves.
    unreachable = []
    for i, s in enumerate(states):
        if s["reachable"]:
            continue
        later = states[i:]
        j = next((n for n, t in enumerate(later) if t["reachable"]), None)
        if j is None or any(not inert(t) for t in later[:j]):
            unreachable.append(s)
        else:
            s["same_as"] = later[j]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(one, reachable + [None]))
        # A file written in place: a power cut before its flush leaves any part of the bytes
        # written since, or the new length over zeros (the size on the disk before the data).
        torn_results = []
        for path in in_place:
            first = next((st for st in reachable if st["call"] in WRITES and Sweep.to(probe, chosen, path) in st["text"]), None)
            if first is None:
                continue
            base = sweep.fresh(opname, template)
            if kill(first, base) is not None:
                torn_results.append({"state": first, "wrong": ["the state before its write was not reached"]})
                continue
            with open(Sweep.to(probe, base, path), "rb") as f:
                before = f.read()
            with open(path, "rb") as f:
                after = f.read()
            if not after.startswith(before):
                torn_results.append({"state": first, "wrong": ["written in place, but not at its end"]})
                continue
            added = after[len(before):]
            cases = [(before + added[:j], f"{os.path.basename(path)} with {j} of its {len(added)} new bytes")
                     for j in range(len(added) + 1)]
            cases += [(before + b"\0" * j, f"{os.path.basename(path)} with {j} zero bytes for its new ones")
                      for j in range(1, len(added) + 1)]
            torn_results += list(pool.map(lambda c: torn(base, path, *c), cases))
            if not keep:
                base.remove()
    results += torn_results
    for root in (template, probe, chosen):
        if not keep:
            root.remove()
    return {
        "op": opname,
        "calls": all_calls,
        "selected": sum(1 for c in calls[begin + 1:end] if "crash-marker" not in c[2]),
        "states": len(reachable) + 1,
        "power_cut_states": len(torn_results),
        "unreachable": unreachable,
        "covered": [s for s in states if "same_as" in s],
        "results": results,
        "seconds": time.monotonic() - t0,
        "durability": lint,
        "in_place": [p.replace(probe.path, "ROOT") for p in in_place],
    }



# What a power cut adds to a kill. The kernel keeps a killed process's writes; a power cut keeps
# only what was flushed, and the file system (ext4 here) commits changes of names in the order they
# were made, but not a file's data before its name. So a power cut leaves what some kill leaves as
# long as (1) no name is given to data that is not flushed, (2) changes of names in one folder
# are flushed before another folder's changes that count on them (the folders may be on two file
# systems), and (3) an operation's changes of names are flushed before it is done. A write into a
# file that already has its name (an append in place) is not covered: its power-cut states are the
# file cut anywhere in the unflushed bytes, tried apart (torn_states).
FD_ARG = re.compile(r"^[a-z0-9_]+\((\d+)<([^>]*)>")
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')
WRITES = {"write", "pwrite64", "writev", "pwritev", "pwritev2", "ftruncate", "fallocate", "copy_file_range"}
RENAMES = {"rename", "renameat", "renameat2"}
UNLINKS = {"unlink", "unlinkat", "rmdir"}
LEFTOVER = re.compile(r"/\.[^/]*\.(saving|new)$")


def durability(calls, begin, end, roots):
    """The rules above checked on the trace of every call between the markers: [(finding)], and the
    files written in place."""
    def ours(p):
        return any(p == r or p.startswith(r + "/") for r in roots)

    dirty = {}  # what a descriptor names -> the call that wrote it
    fds = {}  # descriptor number -> what it names, as last seen
    pending = {}  # folder -> the last change of a name in it not yet flushed
    in_place = set()
    findings = []
    for i in range(begin + 1, end):
        tid, name, text = calls[i]
        m = FD_ARG.match(text)
        target = None
        if m:
            fds[m.group(1)] = m.group(2)
            target = m.group(2).replace(" (deleted)", "").replace("(deleted)", "")
        paths = [q for q in QUOTED.findall(text) if q.startswith("/")]
        if name in WRITES and target and ours(target):
            dirty[target] = text
            # A hidden temporary is never read as the file it stands for: torn, it is only a leftover.
            if "/#" not in target and not LEFTOVER.search(target):
                in_place.add(target)
        elif name in ("fsync", "fdatasync") and target and ours(target):
            dirty.pop(target, None)
            pending.pop(target, None)
        elif name in RENAMES or name in UNLINKS or name == "linkat" or name == "mkdir" or name == "mkdirat" or (
                name == "openat" and "O_CREAT" in text and paths):
            sources = []
            if name == "linkat" and paths and paths[0].startswith("/proc/self/fd/"):
                n = paths[0].rsplit("/", 1)[1]
                sources.append(fds.get(n, "?").replace("(deleted)", "").strip())
                names = paths[1:]
            else:
                names = [p for p in paths if ours(p)]
                if name in RENAMES:
                    sources = names[:1] + (names[1:] if "RENAME_EXCHANGE" in text else [])
            if not any(ours(p) for p in names):
                continue
            for src in sources:
                if src in dirty:
                    findings.append(f"(1) {text[:200]} names data not flushed since {dirty[src][:120]}")
            folders = {os.path.dirname(p) for p in names}
            for f, last in pending.items():
                if f not in folders:
                    findings.append(f"(2) {text[:200]} comes before {last[:160]} is flushed in {f}")
            pending = {f: last for f, last in pending.items() if f in folders}
            # A hidden temporary's removal lost to a power cut leaves what a kill just before it
            # leaves: the sweep tries that state. Nothing else counts on it.
            if not (name in UNLINKS and all(LEFTOVER.search(p) for p in names)):
                for f in folders:
                    pending[f] = text
    for f, last in pending.items():
        findings.append(f"(3) {last[:200]} is not flushed when the operation is done")
    return findings, sorted(in_place)


def describe(state):
    if state is None:
        return "after the last call"
    if state["call"] == "power cut":
        return f"by a power cut: {state['text']}"
    return f"at {state['call']} #{state['k']}: {state['text'][:160]}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("child")
    ap.add_argument("ops", nargs="*")
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    ap.add_argument("--report")
    ap.add_argument("--keep", action="store_true")
    ap.add_argument("--verbose", action="store_true")
    a = ap.parse_args()
    if not shutil.which("strace"):
        print("crash_states: strace is not installed (scripts/install-deps.sh installs it)")
        return 1
    base = tempfile.mkdtemp(prefix="mcs")
    sweep = Sweep(a.child, base)
    ops = a.ops or list(OPS)
    failed = passed = 0
    summary = []
    t0 = time.monotonic()
    try:
        for opname in ops:
            res = explore(sweep, opname, a.jobs, a.keep)
            bad = [r for r in res["results"] if r["wrong"]]
            failed += len(bad) + len(res["unreachable"])
            passed += len(res["results"]) - len(bad)
            summary.append(res)
            print(f"{opname}: {res['calls']} file calls ({res['selected']} on its files), {res['states']} kill states, "
                  f"{res['power_cut_states']} power-cut states, "
                  f"{len(bad)} wrong, {len(res['unreachable'])} unreachable, {res['seconds']:.1f} s")
            for f in res["durability"]:
                print(f"  {opname}: a power cut may leave what no kill leaves: {f}")
            for p in res["in_place"]:
                print(f"  {opname}: written in place: {p}")
            failed += len(res["durability"])
            for r in bad:
                print(f"  {opname} killed {describe(r['state'])}")
                for w in r["wrong"]:
                    print(f"    {w}")
            for s in res["covered"]:
                if a.verbose:
                    print(f"  {opname}: {describe(s)} is reached by no kill; the kill {describe(s['same_as'])} leaves the same")
            for s in res["unreachable"]:
                print(f"  {opname}: no kill reaches {describe(s)}: another thread's call of the same count comes first")
            if a.verbose:
                for r in res["results"]:
                    if not r["wrong"]:
                        print(f"  ok {describe(r['state'])} told={r.get('told')} dup={r.get('duplicates')}")
            sys.stdout.flush()
    finally:
        if not a.keep:
            shutil.rmtree(base, ignore_errors=True)
    if a.report:
        with open(a.report, "w") as f:
            json.dump(summary, f, indent=1, default=str)
    print(f"crash states: {time.monotonic() - t0:.1f} s")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
