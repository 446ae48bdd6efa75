// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/core/CDocument.h"

#include <cstdint>
#include <vector>

// A document whose content is a finished file image, so that writing one goes through the
// framework's safe save (temporary file moved over the target only when complete).
class ItemImageDocument : public CDocument {
public:
    explicit ItemImageDocument(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    void Serialize(CArchive& ar) override;

private:
    std::vector<std::uint8_t> m_bytes;
};
