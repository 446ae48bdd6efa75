#include "game/BifArchive.h"

struct BifArchive::Impl {
    ByteSource source;
};

BifArchive::BifArchive(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
BifArchive::~BifArchive() = default;

std::unique_ptr<BifArchive> BifArchive::Open(const std::filesystem::path&, std::string& reason)
{
    reason = "not read yet";
    return nullptr;
}

std::unique_ptr<BifArchive> BifArchive::FromSource(ByteSource, std::string& reason)
{
    reason = "not read yet";
    return nullptr;
}

std::size_t BifArchive::FileCount() const { return 0; }
bool BifArchive::IsCompressed() const { return false; }

bool BifArchive::ReadFile(std::uint32_t, std::uint16_t, std::vector<std::uint8_t>&,
                          std::string& reason) const
{
    reason = "not read yet";
    return false;
}
