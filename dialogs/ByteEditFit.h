// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

class CWnd;

// The byte edits of the unknown-bytes dialogs are 13 dialog units wide, made for the narrow
// digits of the template's font. Where a stand-in font's digits are wider, the edits keep their
// template rectangles and get a horizontally condensed font, so that "255" shows whole.
void FitByteEdits(CWnd& dialog, std::span<const int> editIds);
