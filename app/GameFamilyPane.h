// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class CStatusBar;
class QLabel;

// A pane at the right end of the status bar that names the game family effects are read by
// ("Game: Enhanced Edition"), following the game folder and the choice made for it.
class GameFamilyPane : public QObject {
    Q_OBJECT
public:
    // The main frame's hook, once its status bar exists.
    static void AddTo(CStatusBar& bar);

private:
    explicit GameFamilyPane(QLabel* label);
    void Refresh();

    QLabel* m_label;
};
