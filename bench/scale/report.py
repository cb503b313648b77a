#!/usr/bin/env python3
"""Tables and target verdicts from bench/scale/run.sh's results: lines of
"version item name value unit"; repeated measurements are taken by their median."""
import statistics
import sys
from collections import defaultdict

values = defaultdict(list)
units = {}
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) != 5:
        continue
    version, item, name, value, unit = parts
    values[(version, item, name)].append(float(value))
    units[name] = unit


def get(version, item, name):
    v = values.get((version, item, name))
    return statistics.median(v) if v else None


def fmt(v, unit=""):
    if v is None:
        return "–"
    if unit == "us":
        return f"{v / 1000:.2f} ms" if v >= 1000 else f"{v:.0f} µs"
    if unit == "B/s":
        return f"{v / 1e6:.3f} MB/s" if v >= 1e5 else f"{v:.0f} B/s"
    if unit == "kB":
        return f"{v / 1024:.1f} MB"
    return f"{v:.2f} {unit}".strip()


sizes = [("1024", "1 KB"), ("102400", "100 KB"), ("1048576", "1 MB"), ("10485760", "10 MB"), ("1048576-line", "1 MB, one line"), ("1048576-nospace", "1 MB, no space")]
out = []
out.append("## A large note (in process, offscreen)\n")
out.append("| figure | " + " | ".join(f"{label} before | {label} after" for _, label in sizes) + " |")
out.append("|---|" + "---|---|" * len(sizes))
rows = [
    ("keystroke to paint, mean", "keystroke_mean"),
    ("keystroke to paint, worst", "keystroke_max"),
    ("floor: bare QPlainTextEdit, mean", "bare_keystroke_mean"),
    ("opening the note", "open"),
    ("floor: bare QPlainTextEdit opened", "bare_open"),
    ("`NoteTextEdit::setText`", "settext"),
    ("`NoteTextEdit::setFileText` (a long note's fill)", "setfiletext"),
    ("`NoteTextEdit::text()`", "text"),
    ("save click", "save_click"),
    ("floor: write + fdatasync + rename", "save_floor"),
    ("journal written while typing 20 keys/s", "journal_bytes_per_s"),
]
for label, name in rows:
    cells = []
    for item, _ in sizes:
        for version in ("before", "after"):
            cells.append(fmt(get(version, item, name), units.get(name, "")))
    out.append(f"| {label} | " + " | ".join(cells) + " |")

out.append("\n## The archive (in process, offscreen)\n")
counts = ["10", "1000", "10000", "100000"]
out.append("| figure | " + " | ".join(f"{c} before | {c} after" for c in counts) + " |")
out.append("|---|" + "---|---|" * len(counts))
for label, name in [("a step at the newest", "step_newest"), ("a step at the oldest", "step_oldest"),
                    ("walk newest → oldest", "walk_ms"), ("walk, estimated (½ × N × oldest step)", "walk_ms_estimated"),
                    ("RSS of the process, window open", "rss_kb"), ("floor: read + memchr of the file", "scan_floor"),
                    ("delete (archive prepend)", "delete"), ("floor: synced prepend", "prepend_floor")]:
    cells = []
    for c in counts:
        for version in ("before", "after"):
            cells.append(fmt(get(version, c, name), units.get(name, "")))
    out.append(f"| {label} | " + " | ".join(cells) + " |")

out.append("\n## The folder watch: 1000 outside changes to the 20 notes\n")
out.append("| notes of | before CPU | after CPU |")
out.append("|---|---|---|")
for b in ("100", "524288"):
    out.append(f"| {b} bytes | {fmt(get('before', 'watch-' + b, 'watch_cpu'), 's')} | {fmt(get('after', 'watch-' + b, 'watch_cpu'), 's')} |")

out.append("\n## Start-up on Xvfb + openbox, one note that opens by itself (medians)\n")
out.append("| note | version | bar mapped | bar and note mapped | peak RSS |")
out.append("|---|---|---|---|---|")
for item, label in [("1024", "1 KB"), ("10485760", "10 MB"), ("1048576", "1 MB"), ("1048576-line", "1 MB, one line"), ("1048576-nospace", "1 MB, one line without a space")]:
    for version in ("before", "base", "after", "xpad", "bare"):
        bar = get(version, "start-" + item, "bar")
        if bar is None:
            continue
        name = "floor: bare QPlainTextEdit" if version == "bare" else version
        out.append(f"| {label} | {name} | {bar:.1f} ms | {get(version, 'start-' + item, 'all'):.1f} ms | {get(version, 'start-' + item, 'peak'):.1f} MB |")

# Targets.
verdicts = []


def target(text, ratio, limit):
    if ratio is None:
        verdicts.append(f"| {text} | – | not measured |")
        return
    verdicts.append(f"| {text} | {ratio:.3f} | {'MET' if ratio <= limit else 'MISSED'} |")


def ratio(a, b):
    return a / b if a is not None and b else None


big, small = "10485760", "1024"
target("keystroke to paint at 10 MB ≤ 1.5 × bare QPlainTextEdit (means)",
       ratio(get("after", big, "keystroke_mean"), get("after", big, "bare_keystroke_mean")), 1.5)
target("keystroke to paint at 1 KB ≤ 1.0 × before (means)",
       ratio(get("after", small, "keystroke_mean"), get("before", small, "keystroke_mean")), 1.0)
target("save click at 10 MB ≤ 6 × write + sync + rename",
       ratio(get("after", big, "save_click"), get("after", big, "save_floor")), 6)
target("start-up with one 10 MB note: bar mapped ≤ 1.1 × with a 1 KB note",
       ratio(get("after", "start-10485760", "bar"), get("after", "start-1024", "bar")), 1.1)
target("start-up with one 10 MB note: peak RSS ≤ 1.0 × xpad's with the same pad",
       ratio(get("after", "start-10485760", "peak"), get("xpad", "start-10485760", "peak")), 1.0)
floor = ratio(get("after", "start-10485760", "peak"), get("bare", "start-10485760", "peak"))
if floor is not None:
    verdicts.append(f"| for information: that peak RSS against a bare QPlainTextEdit given the same text | {floor:.3f} | |")
target("1 MB line without spaces: start-up (all mapped) ≤ 1.2 × a 1 MB line with spaces",
       ratio(get("after", "start-1048576-nospace", "all"), get("after", "start-1048576-line", "all")), 1.2)
target("1 MB line without spaces: its text put into the box (in process) ≤ 1.2 × a 1 MB line with spaces",
       ratio(get("after", "1048576-nospace", "settext"), get("after", "1048576-line", "settext")), 1.2)
if get("after", "1048576-line", "setfiletext") is not None:
    target("1 MB line without spaces: the same, as a long note's window fills it in from the file (in process)",
           ratio(get("after", "1048576-nospace", "setfiletext"), get("after", "1048576-line", "setfiletext")), 1.2)
target("journal bytes per second typing into 10 MB ≤ 1/20 of before",
       ratio(get("after", big, "journal_bytes_per_s"), get("before", big, "journal_bytes_per_s") and get("before", big, "journal_bytes_per_s") / 20), 1.0)
oldest = get("after", "100000", "step_oldest")
newest = get("after", "100000", "step_newest")
if oldest is None or newest is None:
    verdicts.append("| archive at 100k: any step ≤ 1 ms | – | not measured |")
else:
    verdicts.append(f"| archive at 100k: any step ≤ 1 ms | {fmt(oldest, 'us')} (newest {fmt(newest, 'us')}) | "
                    f"{'MET' if oldest <= 1000 and newest <= 1000 else 'MISSED'} |")
target("archive at 100k: step at the oldest ≤ 1.5 × a step at 10 records",
       ratio(oldest, get("after", "10", "step_newest")), 1.5)
walk = get("after", "100000", "walk_ms")
target("archive at 100k: walk newest → oldest ≤ 2 × N × one step (the step at the newest)",
       ratio(walk * 1000 if walk else None, 2 * 100000 * (newest or 0)), 1.0)
target("archive at 100k: RSS with the window open ≤ 1.05 × with 10 records",
       ratio(get("after", "100000", "rss_kb"), get("after", "10", "rss_kb")), 1.05)
target("archive at 100k: delete ≤ 1.2 × the synced-prepend floor",
       ratio(get("after", "100000", "delete"), get("after", "100000", "prepend_floor")), 1.2)
target("watch: 1000 outside changes to 512 KB notes ≤ 0.2 × before's CPU",
       ratio(get("after", "watch-524288", "watch_cpu"), get("before", "watch-524288", "watch_cpu")), 0.2)
out.append("\n## Targets\n")
out.append("| target | ratio (or figure) | |")
out.append("|---|---|---|")
out.extend(verdicts)
print("\n".join(out))
