#include "framework/widgets/ComboBoxWidget.h"

ComboBoxWidget::ComboBoxWidget(const ControlSite& s, QWidget* parent) : QComboBox(parent), site(s)
{
    setEditable(false);
    setInsertPolicy(NoInsert);
    connect(this, &QComboBox::activated, this,
            [this](int) { site.Notify(MsgKind::Command, CBN_SELENDOK); });
}
