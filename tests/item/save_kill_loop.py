#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Kills orvandel-cli at random moments while it saves, on both save paths, and checks what is
left: through a temporary file the item is always the old or the new one whole; written in place
(the file has a second name) it is never the new item followed by the old file's bytes. The
temporary files the killed saves leave are named after the item, and the next save removes them.

Usage: save_kill_loop.py PATH/TO/orvandel-cli [RUNS]   (exit status 0 when every run held)
"""
import os
import random
import signal
import struct
import subprocess
import sys
import tempfile
import time


def item(fill: int, tail: bytes = b"") -> bytes:
    """65535 abilities, the last with 65535 effects: about 6.8 MB, records filled with fill."""
    abilities, effects = 65535, 65535
    header = bytearray(114)
    header[0:8] = b"ITM V1  "
    struct.pack_into("<IHIHH", header, 0x64, 114, abilities, 114 + 56 * abilities, 0, 0)
    ability = bytearray([fill]) * 56
    struct.pack_into("<HH", ability, 0x1E, 0, 0)
    last = bytearray(ability)
    struct.pack_into("<HH", last, 0x1E, effects, 0)
    body = bytes(ability) * (abilities - 1) + bytes(last)
    return bytes(header) + body + bytes([fill]) * (48 * effects) + tail


def main() -> int:
    cli = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    work = tempfile.mkdtemp(prefix="orvandel-kill-")
    source = os.path.join(work, "source.itm")
    with open(source, "wb") as f:
        f.write(item(0x22))
    new = subprocess.run([cli, "roundtrip", source, os.path.join(work, "new.itm")], check=True)
    with open(os.path.join(work, "new.itm"), "rb") as f:
        new = f.read()
    old = item(0x11, b"T" * 100_000)  # longer than the new content
    target = os.path.join(work, "item.itm")
    states = {}
    failures = 0
    seen_leftovers = 0
    for run in range(runs):
        in_place = run % 2 == 1
        for name in ("item.itm", "other.itm"):
            try:
                os.unlink(os.path.join(work, name))
            except FileNotFoundError:
                pass
        with open(target, "wb") as f:
            f.write(old)
        if in_place:
            os.link(target, os.path.join(work, "other.itm"))
        child = subprocess.Popen([cli, "roundtrip", source, target],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(random.uniform(0.0, 0.12))
        child.send_signal(signal.SIGKILL)
        child.wait()
        seen_leftovers = max(seen_leftovers, len(
            [n for n in os.listdir(work) if n.startswith(".item.itm.orvandel-save-")]))
        with open(target, "rb") as f:
            left = f.read()
        if left == old:
            state = "old"
        elif left == new:
            state = "new"
        elif in_place and len(left) == len(new):
            state = "torn at the new length"
        else:
            state = "BROKEN"
        if in_place and len(left) > len(new) and left[: len(new)] == new:
            state = "BROKEN: new item followed by old bytes"
        if not in_place and state not in ("old", "new"):
            state = "BROKEN: torn through a temporary file"
        key = ("in place" if in_place else "temporary file") + ": " + state
        states[key] = states.get(key, 0) + 1
        failures += state.startswith("BROKEN")
    leftovers = [n for n in os.listdir(work) if n.startswith(".item.itm.orvandel-save-")]
    for name in ("other.itm",):
        try:
            os.unlink(os.path.join(work, name))
        except FileNotFoundError:
            pass
    subprocess.run([cli, "roundtrip", source, target], check=True)
    remaining = [n for n in os.listdir(work) if n.startswith(".item.itm.orvandel-save-")]
    for key in sorted(states):
        print(f"{states[key]:4d}  {key}")
    print(f"at most {seen_leftovers} temporary files at once, {len(leftovers)} at the end of the "
          f"loop; {len(remaining)} after the next save")
    for name in os.listdir(work):
        os.unlink(os.path.join(work, name))
    os.rmdir(work)
    return 1 if failures or remaining else 0


if __name__ == "__main__":
    sys.exit(main())
