// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the GUI tests: a QApplication on the offscreen platform, the program's
// resources registered, then GoogleTest.
#include "res/ResourceRegistry.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    RegisterOrvandelResources();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
