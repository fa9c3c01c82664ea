// Any bytes as a loaded document and a search in it: the first byte chooses
// the options and how many lines are deleted before the search, the second
// the search text's length, then come the search text and the file. Every
// match the search reports must be the one the slow way finds, and the
// search must read no byte outside the document's lines.

#include "editor/core/document.h"
#include "editor/core/editor_engine.h"
#include "editor/core/text_search.h"
#include "tests/support/slow_search.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "text_search_fuzz: %s\n", what);
    std::abort();
}

/// A file of the fuzzer's own, written anew for each input: the document
/// must be loaded, so that its lines lie in one block as after "Öffnen".
class TScratchFile {
public:
    TScratchFile() {
        path_ = (std::filesystem::temp_directory_path() / "quorvel-search-fuzz-XXXXXX").string();
        const int fd = ::mkstemp(path_.data());
        if (fd < 0)
            Fault("no scratch file");
        ::close(fd);
    }
    ~TScratchFile() { ::unlink(path_.c_str()); }
    TScratchFile(const TScratchFile&) = delete;
    TScratchFile& operator=(const TScratchFile&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    if (size < 2)
        return 0;
    const std::uint8_t flags = data[0];
    const std::size_t length = 1 + data[1] % 8;
    if (size < 2 + length)
        return 0;
    const std::string_view pattern(reinterpret_cast<const char*>(data) + 2, length);
    if (!TTextSearch::IsSearchable(pattern))
        return 0;
    const std::string_view file(reinterpret_cast<const char*>(data) + 2 + length,
                                size - 2 - length);
    static const TScratchFile scratch;
    if (FILE* out = std::fopen(scratch.Path().c_str(), "wb")) {
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
    }
    TDocument document;
    document.LoadFromFile(scratch.Path());
    // Deleted lines leave their bytes in the loaded block between the others.
    for (int i = 0; i < ((flags >> 2) & 3) && document.Count() > 1; ++i)
        document.DeleteLines((data[2] + i) % document.Count(), 1);
    if ((flags & 16) != 0 && document.Count() > 0)
        document.SetLine(document.Count() / 2, std::string(pattern) + "x");

    const TSearchOptions options{(flags & 1) != 0, (flags & 2) != 0};
    const TCharSet words = TEditorEngine().WordChars();
    const TTextSearch search(pattern, options, words);
    const std::vector<TTextPos> expected = testing::SlowMatches(document, pattern, options, words);
    std::vector<TTextPos> found;
    search.ForEachMatch(document, [&](TTextPos start) { found.push_back(start); });
    if (found != expected)
        Fault("matches differ from the slow way");
    const std::optional<TTextPos> first = search.FindForward(document, {0, 0});
    if (first != (expected.empty() ? std::nullopt : std::optional(expected.front())))
        Fault("first match differs");
    // Backwards, matches may overlap; the last one is never missed.
    const std::optional<TFoundMatch> last = search.FindWrapping(document, {0, 0}, true);
    if (last.has_value() != !expected.empty() ||
        (last && (last->start < expected.back() ||
                  !search.MatchesAt(document.Line(last->start.line), last->start.column))))
        Fault("last match wrong");
    return 0;
}
