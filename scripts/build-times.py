#!/usr/bin/env python3
"""Where a build's time went, from ninja's log: the seconds of its steps added
up by kind (compiling the tests, the benchmarks, the demonstration data, the
program's libraries; linking), and the slowest steps.

    python3 scripts/build-times.py [BUILD_DIR]   (default: build)
"""
import os
import signal
import sys

signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # quiet when piped into head

build = sys.argv[1] if len(sys.argv) > 1 else "build"
steps = {}
runs = {}
with open(os.path.join(build, ".ninja_log")) as log:
    for line in log:
        if line.startswith("#"):
            continue
        start, end, _, output, command = line.rstrip("\n").split("\t")
        # A step with several outputs has a line for each: it is counted once.
        runs[(start, end, command)] = (output, (int(end) - int(start)) / 1000.0)
for output, seconds in runs.values():
    steps[output] = seconds  # the last run of each step


def kind(output):
    if not output.endswith(".o") and not output.endswith(".gch"):
        if output.endswith(".a"):
            return "archiving"
        if "_autogen" in output or output.endswith("timestamp"):
            return "moc, uic and rcc"
        return "linking and other steps"
    if output.startswith("tests/"):
        return "compiling tests"
    if output.startswith("bench/"):
        return "compiling benchmarks"
    if output.startswith("schema/"):
        return "compiling the schema and demonstration data"
    return "compiling the program"


totals = {}
for output, seconds in steps.items():
    totals.setdefault(kind(output), [0.0, 0])
    totals[kind(output)][0] += seconds
    totals[kind(output)][1] += 1
print(f"{'kind':45} {'steps':>6} {'seconds':>9}")
for name, (seconds, count) in sorted(totals.items(), key=lambda item: -item[1][0]):
    print(f"{name:45} {count:6d} {seconds:9.0f}")
print(f"{'all':45} {len(steps):6d} {sum(steps.values()):9.0f}")
print("\nslowest steps:")
for output, seconds in sorted(steps.items(), key=lambda item: -item[1])[:15]:
    print(f"{seconds:8.1f}  {output}")
