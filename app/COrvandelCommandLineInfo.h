// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CCommandLineInfo.h"

// The program's command line: the framework's forms, and "--game DIR" (or "--game=DIR") for the
// game folder of this run only.
class COrvandelCommandLineInfo : public CCommandLineInfo {
public:
    QString m_strGameFolder;

protected:
    void ParseParam(const QString& param, bool bFlag, bool bLast) override;

private:
    bool m_bGameFolderNext = false;
};
