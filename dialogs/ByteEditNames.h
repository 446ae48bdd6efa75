// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>

class CWnd;

// A screen reader announces each byte edit of the unknown-bytes dialogs by the record offset of
// its byte, written as the dialogs' "Offset" column writes it ("Offset 1Ah"): the labels near
// the edits name only a row's first byte, or its length.
void NameByteEdits(CWnd& dialog, std::span<const int> editIds,
                   std::span<const std::size_t> offsets);
