// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The column header of a list control, as far as pages ask about it.
class CHeaderCtrl {
public:
    explicit CHeaderCtrl(int columns) : m_columns(columns) {}
    // The number of columns.
    int GetItemCount() const { return m_columns; }

private:
    int m_columns;
};
