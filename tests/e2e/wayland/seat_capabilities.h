#pragma once

#include <cstdint>
#include <filesystem>

namespace veskaro::e2e {

// The capabilities (WL_SEAT_CAPABILITY_…) of the first seat of the
// compositor listening at `socket`, as a client that binds the seat is told.
std::uint32_t SeatCapabilities(const std::filesystem::path& socket);

}  // namespace veskaro::e2e
