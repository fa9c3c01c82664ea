#pragma once

#include <cstddef>

namespace quorvel {

/// Asks the system to back the whole 2 MB pages inside the region with huge
/// pages. Call it before the region is first written: a 100 MB file then
/// costs a few hundred page faults instead of tens of thousands. Only a hint;
/// nothing changes where the system declines.
void AdviseHugePages(const void* data, std::size_t bytes);

} // namespace quorvel
