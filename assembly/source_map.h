#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// The source line a program word came from.
struct TSourcePlace {
    /// Index into `TSourceMap::Files()`.
    std::size_t file = 0;
    /// 1-based.
    int line = 0;
    /// The word was made by a macro: `line` is the line that calls it (the
    /// outermost call when macros call macros).
    bool inMacro = false;

    bool operator==(const TSourcePlace&) const = default;
};

/// Every program word address to the file and line it was assembled from,
/// across included files, as the assembler's object file records it.
class TSourceMap {
public:
    struct TWord {
        std::uint32_t address = 0;
        std::uint16_t opcode = 0;
        TSourcePlace place;
    };

    TSourceMap() = default;
    TSourceMap(std::vector<std::filesystem::path> files, std::vector<TWord> words);

    /// The files as the assembler named them, or as found again by
    /// `ResolveFiles`; the first is the source that was assembled.
    const std::vector<std::filesystem::path>& Files() const { return files_; }
    /// In address order, one entry per word the assembler wrote.
    const std::vector<TWord>& Words() const { return words_; }

    /// Where the word at `wordAddress` came from; nothing for an address no
    /// line wrote (a gap left by ".org", the erased flash behind the program).
    std::optional<TSourcePlace> PlaceOf(std::uint32_t wordAddress) const;
    /// The index of a file in `Files()` (compared as paths made absolute and
    /// normal), or nothing.
    std::optional<std::size_t> FileIndex(const std::filesystem::path& file) const;
    /// The lowest address a line wrote, or nothing for a line without code.
    std::optional<std::uint32_t> AddressOfLine(std::size_t file, int line) const;
    /// The first line at or after `line` in the same file that wrote code,
    /// with its lowest address: where a breakpoint on a line without code
    /// goes. Nothing when no line from there on wrote any.
    std::optional<std::pair<int, std::uint32_t>> NextLineWithCode(std::size_t file, int line) const;

    /// Finds each file again as the assembler found it, so that a name it
    /// recorded relative to its working folder or inside a temporary folder
    /// of case-corrected links leads to the real file: a name that exists
    /// relative to `workingFolder` stays; otherwise the longest trailing
    /// part of it that one of `folders` holds (letter case ignored). A file
    /// found nowhere keeps its recorded name.
    void ResolveFiles(const std::filesystem::path& workingFolder,
                      const std::vector<std::filesystem::path>& folders);

private:
    std::vector<std::filesystem::path> files_;
    std::vector<TWord> words_;
};

/// A source map, or why the file gives none (a German sentence).
struct TSourceMapRead {
    std::optional<TSourceMap> map;
    std::string error;
};

/// Reads the object file the assembler writes beside its ".hex" file.
TSourceMapRead ParseObjectFile(std::string_view bytes);

/// Reads and resolves the object file of `sourceFile` (its name with ".obj"
/// in place of its extension), its files looked up in `folders`.
TSourceMapRead ReadObjectFileOf(const std::filesystem::path& sourceFile,
                                const std::vector<std::filesystem::path>& folders);

} // namespace quorvel
