// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starts the threads the toolkit paints and converts images on while memory is still there,
// and keeps them: a thread the toolkit cannot start later loses the work handed to it, and the
// painting that waits for that work never ends.
class ToolkitThreads {
public:
    // At most this many; more do nothing for the pages of one item.
    static constexpr int kMaxThreads = 4;
    // How long their start may take before painting goes on without them all.
    static constexpr int kStartTimeoutMs = 30000;

    // Starts the threads, once per process; later calls return at once. False when not all of
    // them could be started.
    static bool StartAll();
};
