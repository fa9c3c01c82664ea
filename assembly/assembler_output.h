#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

enum class TMessageKind : std::uint8_t { Error, Warning };

/// One error or warning of the assembler: the file as the assembler named
/// it, the 1-based line and the text (bytes as the assembler wrote them).
struct TAssemblerMessage {
    TMessageKind kind = TMessageKind::Error;
    std::filesystem::path file;
    int line = 0;
    std::string text;

    bool operator==(const TAssemblerMessage&) const = default;
};

/// The sizes the assembler reports for a finished program.
struct TSegmentUsage {
    long codeWords = 0;
    long codeBytes = 0;
    long dataBytes = 0;
    long eepromBytes = 0;
};

/// What the assembler's output says: its errors and warnings in the order
/// given, and the segment usage when it got that far. Every other line
/// (banners, pass notes, notes about directives it ignores) is not a message.
struct TAssemblerReport {
    std::vector<TAssemblerMessage> messages;
    std::optional<TSegmentUsage> usage;

    int Count(TMessageKind kind) const;
};

/// Reads the assembler's output, "<file>(<line>) : Error   : <text>" and
/// "<file>(<line>) : Warning : <text>" lines and the "Segment usage:" block.
/// Line ends may be LF or CR LF.
TAssemblerReport ParseAssemblerOutput(std::string_view output);

/// The closing line of a run in German (UTF-8): "Fertig: 20 Wörter Code
/// (40 Bytes), 0 Bytes Daten, 0 Bytes EEPROM, 0 Warnungen." for a run that
/// succeeded, "<n> Fehler, <m> Warnungen." for one that failed.
std::string SummaryLine(const TAssemblerReport& report, bool succeeded);

} // namespace quorvel
