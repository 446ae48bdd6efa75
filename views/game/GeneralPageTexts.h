// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "views/game/PageExtras.h"

#include <array>

// The General page's addition: each read-only box under a string reference's number shows that
// string's text from the game's string table, following the number as it is typed or stepped.
class GeneralPageTexts : public PageExtras {
    Q_OBJECT
public:
    explicit GeneralPageTexts(CFormView* page);

protected:
    void Show(bool bSources) override;

private:
    // A number box and the read-only box that shows its text.
    struct Pair {
        int number;
        int text;
    };
    static constexpr std::array<Pair, 4> kPairs{{
        {1010, 1007}, // identified name
        {1006, 1008}, // identified description
        {1024, 1025}, // unidentified name
        {1020, 1019}, // unidentified description
    }};

    void Fill(const Pair& pair);
    void SetText(QWidget* box, const QString& text);

    bool m_bSetting = false;
};
