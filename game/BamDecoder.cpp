#include "game/BamDecoder.h"

IconImage BamDecoder::DecodeIcon(const std::uint8_t* data, std::size_t size)
{
    return DecodeFrame(data, size, 0, 0);
}

IconImage BamDecoder::DecodeFrame(const std::uint8_t*, std::size_t, std::size_t, std::size_t)
{
    IconImage r;
    r.status = IconImage::Status::Damaged;
    r.reason = "not decoded yet";
    return r;
}
