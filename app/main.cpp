// The editor's entry point: the application object, the Qt application, the resources.
#include "app/COrvandelApp.h"
#include "res/ResourceRegistry.h"

#include <QApplication>

namespace {
COrvandelApp theApp;
} // namespace

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    RegisterOrvandelResources();
    return theApp.Run();
}
