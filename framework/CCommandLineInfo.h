// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for: a new item, a file to open, a file to print (on the default
// or a named printer), or a DDE conversation (which here starts as a new item).
class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;
    enum Shell { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, FileNothing };

    // Reads the arguments (without the program's name). Switches begin with "-"; anything else
    // is a parameter, since a path on this platform may begin with "/".
    void Parse(const QStringList& args);

    Shell m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;

protected:
    // One argument: a switch without its "-" (bFlag) or a parameter; bLast for the last one.
    // An application that knows more switches overrides it and passes the rest on.
    virtual void ParseParam(const QString& param, bool bFlag, bool bLast);

private:
    int m_nParams = 0;
};
