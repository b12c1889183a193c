#pragma once

namespace tome::records {

// What an empty box is stored as. The book save rules and the three
// reference lists share these, and the lists show them as names: a book
// saved with no author names the author "Unknown".
inline constexpr const char* kUnknown = "Unknown";
inline constexpr const char* kNone = "(None)";
inline constexpr const char* kNoData = "(No Data)";

} // namespace tome::records
