// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/COrvandelCommandLineInfo.h"

void COrvandelCommandLineInfo::ParseParam(const QString& param, bool bFlag, bool bLast)
{
    if (m_bGameFolderNext) {
        // The folder is taken as given, even when it begins with "-".
        m_bGameFolderNext = false;
        m_strGameFolder = bFlag ? u'-' + param : param;
        return;
    }
    if (bFlag && param == QStringLiteral("-game")) {
        m_bGameFolderNext = true;
        return;
    }
    if (bFlag && param.startsWith(QStringLiteral("-game="))) {
        m_strGameFolder = param.mid(6);
        return;
    }
    CCommandLineInfo::ParseParam(param, bFlag, bLast);
}
