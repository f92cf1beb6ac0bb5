#pragma once
#include <cstdint>

namespace zorpi::timeouts {

// Time-outs of the requests whose limits are ours to choose, in one place. A
// time-out counts as a transport failure wherever it happens.

// The updates-info file fetched at start: small, but the start waits for it.
inline constexpr int kUpdatesInfoMs = 15000;
// Each signed web-service request (registration, id checks, referrals).
inline constexpr int kWebServiceMs = 15000;
// The promotion picture named by the updates-info record.
inline constexpr int kPromoPictureMs = 15000;

// A story's picture archive has the platform's time-out, but a transfer that
// stays below this rate for the window is given up: a trickle would hold the
// download, and the loading scene with it, for good.
inline constexpr long kPictureArchiveFloorBytesPerSecond = 4096;
inline constexpr int kPictureArchiveFloorWindowMs = 20000;

}  // namespace zorpi::timeouts

namespace zorpi::limits {

// The most bytes each kind of answer may carry; past it the transfer ends as
// a transport failure and nothing of it is kept. Far above what the servers
// send (a signed reply is under a hundred bytes, the updates-info file under
// one kilobyte, the shipped catalogue about 1.3 MB), low enough that a
// hostile server cannot fill the memory or the disk.
inline constexpr std::uint64_t kWebServiceReplyBytes = 64u << 10;
inline constexpr std::uint64_t kUpdatesInfoBytes = 64u << 10;
inline constexpr std::uint64_t kProbeBytes = 1u << 20;
inline constexpr std::uint64_t kPromoPictureBytes = 8u << 20;
inline constexpr std::uint64_t kCatalogueArchiveBytes = 64u << 20;
inline constexpr std::uint64_t kNarrationBytes = 64u << 20;
inline constexpr std::uint64_t kPictureArchiveBytes = 256u << 20;

}  // namespace zorpi::limits
