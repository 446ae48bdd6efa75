#pragma once

// Registers every template, icon and string of the program with the framework.
void RegisterOrvandelResources();
