// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CCommandLineInfo.h"

void CCommandLineInfo::Parse(const QStringList& args)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool bFlag = a.size() > 1 && a.startsWith(u'-');
        ParseParam(bFlag ? a.mid(1) : a, bFlag, i == args.size() - 1);
    }
}

void CCommandLineInfo::ParseParam(const QString& param, bool bFlag, bool)
{
    if (bFlag) {
        const QString p = param.toLower();
        if (p == QStringLiteral("pt"))
            m_nShellCommand = FilePrintTo;
        else if (p == QStringLiteral("p"))
            m_nShellCommand = FilePrint;
        else if (p == QStringLiteral("dde"))
            m_nShellCommand = FileDDE;
        return;
    }
    // The first parameter is the file; print-to takes printer, driver and port after it.
    switch (m_nParams++) {
    case 0:
        m_strFileName = param;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
        break;
    case 1:
        m_strPrinterName = param;
        break;
    case 2:
        m_strDriverName = param;
        break;
    case 3:
        m_strPortName = param;
        break;
    default:
        break;
    }
}
