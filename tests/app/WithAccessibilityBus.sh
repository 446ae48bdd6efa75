#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a virtual X display with an accessibility bus, as a screen reader's
# desktop has: the Qt accessibility bridge then becomes active. Exit code 77 (skipped) when the
# tools for that are missing.
for tool in xvfb-run dbus-run-session; do
    command -v "$tool" >/dev/null 2>&1 || exit 77
done
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || exit 77
exec xvfb-run -a dbus-run-session -- sh -c '
    "$0" --launch-immediately &
    bus=$!
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ORVANDEL_EXPECT_ACCESSIBILITY=1 "$@"
    rc=$?
    kill "$bus" 2>/dev/null
    exit $rc' "$launcher" "$@"
