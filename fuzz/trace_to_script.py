#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns a report trace (zt460rxctl --trace FILE) into a script of the scripted mouse
(fuzz/scripted_backend.h): for each report sent, the reports received before the next one.

Usage: trace_to_script.py TRACE OUT [--skip-writes N] [--max-writes N]
"""
import sys

SILENT, FOLLOW, OTHER_ID = 0x01, 0x02, 0x04


def steps(lines):
    writes = []
    for line in lines:
        parts = line.split()
        if len(parts) < 3:
            continue
        report = bytes(int(b, 16) for b in parts[2:])
        if parts[1] == "out":
            writes.append((report[0], []))
        elif parts[1] == "in" and writes:
            writes[-1][1].append(report)
    return writes


def script(writes):
    out = bytearray()
    for report_id, replies in writes:
        if not replies:
            out += bytes([SILENT, 0])
            continue
        for i, reply in enumerate(replies):
            flags = FOLLOW if i + 1 < len(replies) else 0
            if reply[0] != report_id:
                flags |= OTHER_ID
            body = reply[1:64].rstrip(b"\0")
            out += bytes([flags, len(body)]) + body
    return bytes(out)


def main():
    args = sys.argv[1:]
    skip = int(args[args.index("--skip-writes") + 1]) if "--skip-writes" in args else 0
    most = int(args[args.index("--max-writes") + 1]) if "--max-writes" in args else None
    with open(args[0]) as trace:
        writes = steps(trace)[skip:]
    if most is not None:
        writes = writes[:most]
    with open(args[1], "wb") as out:
        out.write(script(writes))


if __name__ == "__main__":
    main()
