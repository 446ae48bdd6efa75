// Icons, strings, menu, accelerators and toolbar of the application shell.
#include "framework/Resources.h"

void RegisterShellResources() {}
