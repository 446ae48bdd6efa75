// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's entry point: the application object, the Qt application, the resources.
#include "app/COrvandelApp.h"
#include "app/EditorInfoOptions.h"
#include "res/ResourceRegistry.h"

#include <QApplication>

#include <iostream>

namespace {
COrvandelApp theApp;
} // namespace

int main(int argc, char** argv)
{
    // Before QApplication, which needs a display and would end the program without one.
    if (const auto code = EditorInfoOptions::Answer({argv + 1, argv + argc}, std::cout, std::cerr))
        return *code;
    QApplication qtApp(argc, argv);
    RegisterOrvandelResources();
    return theApp.Run();
}
