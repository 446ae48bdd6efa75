// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class CEffectPropertiesDlg;
class QLineEdit;

// The "Meaning:" line under the controls of "Effect Properties": the effect as its sentence in
// the current game family, following every edit of the type, the parameters, the file and the
// dice as typed. The dialog grows at the bottom by one row; its own controls keep their places
// and Tab order, and the line takes no focus.
class EffectMeaningLine : public QObject {
    Q_OBJECT
public:
    // The dialog's hook, at the end of its opening: adds the line to dlg.
    static void AttachTo(CEffectPropertiesDlg& dlg);

private:
    EffectMeaningLine(CEffectPropertiesDlg& dlg, QLineEdit* line);
    // Reads the controls' texts as they stand over a copy of the record and shows its sentence.
    void Refresh();

    CEffectPropertiesDlg& m_dlg;
    QLineEdit* m_line;
};
