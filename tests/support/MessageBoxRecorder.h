// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/AfxMessageBox.h"

#include <QString>
#include <QStringList>

#include <deque>

// Stands in for the framework's message box while it lives: records every text and gives the
// answers queued in advance (IDOK once they run out).
class MessageBoxRecorder {
public:
    MessageBoxRecorder()
    {
        AfxSetMessageBoxHandler([this](const QString& text, unsigned) -> int {
            texts << text;
            if (answers.empty())
                return IDOK;
            int a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    ~MessageBoxRecorder() { AfxSetMessageBoxHandler({}); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    QStringList texts;
    std::deque<int> answers;
};
