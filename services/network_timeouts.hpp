#pragma once

namespace zorpi::timeouts {

// Time-outs of the requests whose limits are ours to choose, in one place. A
// time-out counts as a transport failure wherever it happens.

// The updates-info file fetched at start: small, but the start waits for it.
inline constexpr int kUpdatesInfoMs = 15000;
// Each signed web-service request (registration, id checks, referrals).
inline constexpr int kWebServiceMs = 15000;
// The promotion picture named by the updates-info record.
inline constexpr int kPromoPictureMs = 15000;

}  // namespace zorpi::timeouts
