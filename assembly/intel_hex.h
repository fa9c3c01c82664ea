#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// The bytes of a memory image file, in runs of consecutive addresses.
struct THexImage {
    struct TRun {
        std::uint32_t address = 0;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<TRun> runs;

    /// One past the highest byte address; 0 for an empty image.
    std::uint64_t EndAddress() const;
    /// Writes the image into `memory`, which must reach `EndAddress()`.
    void CopyInto(std::vector<std::uint8_t>& memory) const;
};

/// An image, or why the file is none (a German sentence naming the line).
struct THexRead {
    std::optional<THexImage> image;
    std::string error;
};

/// Reads Intel HEX text as the assembler writes it (data, end of file,
/// extended segment and linear address records). Every record's checksum
/// is checked and the end-of-file record must be there, so a cut file is
/// found out.
THexRead ParseIntelHex(std::string_view text);

} // namespace quorvel
