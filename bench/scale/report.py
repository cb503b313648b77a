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
    if unit == "ms":
        return f"{v:.1f} ms"
    return f"{v:.2f} {unit}".strip()


sizes = [("1024", "1 KB"), ("102400", "100 KB"), ("1048576", "1 MB"), ("10485760", "10 MB"), ("1048576-line", "1 MB, one line"), ("1048576-nospace", "1 MB, no space")]
out = []
out.append("## A large note (in process, offscreen)\n")
out.append("| figure | " + " | ".join(f"{label} before | {label} after" for _, label in sizes) + " |")
out.append("|---|" + "---|---|" * len(sizes))
rows = [
    ("keystroke to paint, mean", "keystroke_mean"),
    ("keystroke to paint, worst", "keystroke_max"),
    ("floor: a bare box set up as the note's, mean", "bare_keystroke_mean"),
    ("opening the note", "open"),
    ("floor: that bare box shown, then filled and painted", "bare_open"),
    ("`NoteTextEdit::setText`", "settext"),
    ("`NoteTextEdit::setFileText` (a long note's fill)", "setfiletext"),
    ("`NoteTextEdit::text()`", "text"),
    ("save click", "save_click"),
    ("floor: write + fdatasync + rename", "save_floor"),
    ("journal written while typing 20 keys/s, after the fill", "journal_bytes_per_s"),
    ("the same from the window's show, the fill included", "journal_with_fill_bytes_per_s"),
    ("a long note's fill: show to the whole text in", "fill_ms"),
    ("…its first lines in", "fill_first_text_ms"),
    ("…the latest a 10 ms timer fired meanwhile", "fill_timer_late_max_ms"),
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

out.append("\n## Start-up and exit on Xvfb + openbox, one note that opens by itself (medians)\n")
out.append("| note | version | bar mapped | bar and note mapped | text on screen | peak RSS | SIGTERM to gone | peak RSS, exit included | file kept through the exit |")
out.append("|---|---|---|---|---|---|---|---|---|")
names = {"bare": "floor: a bare box set up as the note's", "xpad": "xpad"}
for item, label in [("1024", "1 KB"), ("10485760", "10 MB"), ("1048576", "1 MB"), ("1048576-line", "1 MB, one line"), ("1048576-nospace", "1 MB, one line without a space")]:
    for version in ("before", "base", "after", "xpad", "bare"):
        key = "start-" + item
        bar = get(version, key, "bar")
        if bar is None:
            continue
        kept = values.get((version, key, "file_kept"))
        kept_cell = f"{int(sum(kept))} of {len(kept)}" if kept else "–"
        out.append(f"| {label} | {names.get(version, version)} | {bar:.1f} ms | {get(version, key, 'all'):.1f} ms | "
                   f"{fmt(get(version, key, 'onscreen'), 'ms')} | {get(version, key, 'peak'):.1f} MB | {fmt(get(version, key, 'exit'), 'ms')} | "
                   f"{fmt(get(version, key, 'exit_peak'), 'MB')} | {kept_cell} |")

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
start_big, start_small = "start-10485760", "start-1024"
target("keystroke to paint at 10 MB ≤ 1.5 × a bare box set up as the note's (means)",
       ratio(get("after", big, "keystroke_mean"), get("after", big, "bare_keystroke_mean")), 1.5)
target("keystroke to paint at 1 KB ≤ 1.0 × before (means)",
       ratio(get("after", small, "keystroke_mean"), get("before", small, "keystroke_mean")), 1.0)
runs = values.get(("after", big, "save_run_ratio"), [])
if runs:
    verdicts.append(f"| save click at 10 MB ≤ 6 × write + sync + rename, in every run | {', '.join(f'{r:.2f}' for r in runs)} "
                    f"({len(runs)} runs) | {'MET' if len(runs) >= 5 and max(runs) <= 6 else 'MISSED'} |")
else:
    verdicts.append("| save click at 10 MB ≤ 6 × write + sync + rename, in every run | – | not measured |")
xpad_text, bare_text = get("xpad", start_big, "onscreen"), get("bare", start_big, "onscreen")
line = max(xpad_text or 0, 1.1 * (bare_text or 0)) or None
target(f"10 MB note's text on screen ≤ the larger of 1.0 × xpad's ({fmt(xpad_text, 'ms')}) and 1.1 × the bare box's ({fmt(bare_text, 'ms')})",
       ratio(get("after", start_big, "onscreen"), line), 1.0)
late = get("after", big, "fill_timer_late_max_ms")
verdicts.append(f"| while a 10 MB note fills: a 10 ms timer fires ≤ 50 ms late | {fmt(late, 'ms')} | "
                f"{'not measured' if late is None else 'MET' if late <= 50 else 'MISSED'} |")
target("start-up with one 10 MB note: peak RSS ≤ 1.0 × xpad's with the same pad",
       ratio(get("after", start_big, "peak"), get("xpad", start_big, "peak")), 1.0)
floor = ratio(get("after", start_big, "peak"), get("bare", start_big, "peak"))
if floor is not None:
    verdicts.append(f"| for information: that peak RSS against the bare box given the same text | {floor:.3f} | |")
jr = get("after", big, "journal_bytes_per_s")
verdicts.append(f"| journal bytes per second typing into 10 MB, after the fill, ≤ 1 KB/s | {fmt(jr, 'B/s')} | "
                f"{'not measured' if jr is None else 'MET' if jr <= 1024 else 'MISSED'} |")
for item, label in [(start_big, "10 MB"), (start_small, "1 KB")]:
    kept = values.get(("after", item, "file_kept"))
    verdicts.append(f"| exit with the {label} note open and unchanged: its file keeps its inode and bytes | "
                    f"{f'{int(sum(kept))} of {len(kept)} starts' if kept else '–'} | "
                    f"{'not measured' if not kept else 'MET' if all(kept) else 'MISSED'} |")
target("exit with a 10 MB note: peak RSS, exit included ≤ 1.0 × the running peak",
       ratio(get("after", start_big, "exit_peak"), get("after", start_big, "peak")), 1.0)
target("exit with a 10 MB note: SIGTERM to gone ≤ 1.2 × with a 1 KB note",
       ratio(get("after", start_big, "exit"), get("after", start_small, "exit")), 1.2)
target("1 MB line without spaces: start-up (all mapped) ≤ 1.2 × a 1 MB line with spaces",
       ratio(get("after", "start-1048576-nospace", "all"), get("after", "start-1048576-line", "all")), 1.2)
target("1 MB line without spaces: its text put into the box (in process) ≤ 1.2 × a 1 MB line with spaces",
       ratio(get("after", "1048576-nospace", "settext"), get("after", "1048576-line", "settext")), 1.2)
if get("after", "1048576-line", "setfiletext") is not None:
    target("1 MB line without spaces: the same, as a long note's window fills it in from the file (in process)",
           ratio(get("after", "1048576-nospace", "setfiletext"), get("after", "1048576-line", "setfiletext")), 1.2)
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
