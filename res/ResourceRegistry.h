// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers every template, icon and string of the program with the framework.
void RegisterOrvandelResources();
