// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// The lock keys whose state the status bar shows.
enum class LockKey { Caps, Num, Scroll };

// Whether the lock is on, or nothing where the platform does not say (only X11 does, through
// its keyboard extension).
std::optional<bool> QueryLockKey(LockKey key);
