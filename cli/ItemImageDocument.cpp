// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ItemImageDocument.h"

#include "framework/core/CArchive.h"

void ItemImageDocument::Serialize(CArchive& ar)
{
    // Only ever stored: the image is complete before the save begins.
    if (ar.IsStoring())
        ar.Write(m_bytes.data(), m_bytes.size());
}
