/*
 * Walks a source and, depth-first, every file it includes, handing each line to the visitor in
 * assembly order. TWalk holds the include search, the visitor, the missing-include callback and
 * the list of files already walked. File splits a text into lines and calls Include at each
 * include line, which reads the found file and calls File one level deeper. A false from the
 * visitor travels back up through every level and ends the whole walk.
 */
#include "source_walk.h"

#include "assembly/include_search.h"
#include "assembly/text_file.h"
#include "editor/core/line_breaks.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// The same bounds as the include links: a cycle or a runaway tree of
// includes must not keep the caller waiting.
constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxFiles = 500;

class TWalk {
public:
    TWalk(const std::vector<fs::path>& folders, const TSourceLineVisitor& visit,
          const std::function<void(const fs::path&, int, std::string_view)>& onMissing)
        : search_(folders), visit_(visit), onMissing_(onMissing) {}

    /// False once the visitor ended the walk.
    bool File(const fs::path& file, std::string_view text, int depth) {
        // A file that is too deep, past the 500-file bound or already walked (paths compared as
        // given) is skipped but returns true, so the including file's walk goes on.
        if (depth > kMaxDepth || visited_.size() >= kMaxFiles ||
            std::find(visited_.begin(), visited_.end(), file) != visited_.end())
            return true;
        visited_.push_back(file);
        int number = 0;
        bool going = true;
        SplitLines(text, [&](std::string_view line) {
            ++number;
            // SplitLines does not stop early, so once the visitor has ended the walk the remaining
            // lines only advance the count.
            if (!going)
                return;
            // The include line itself is visited before the lines of the file it includes.
            going = visit_(file, number, line);
            if (going) {
                if (const std::optional<std::string> name = IncludedName(line))
                    going = Include(*name, file, number, depth);
            }
        });
        return going;
    }

private:
    // A name the search cannot find, or a file that cannot be read, is reported and yields true; a
    // found file returns its own walk's result.
    bool Include(const std::string& name, const fs::path& from, int line, int depth) {
        if (const std::optional<TFoundInclude> found = search_.Find(name)) {
            if (const std::optional<std::string> text = ReadProgramFile(found->file))
                return File(found->file, *text, depth + 1);
        }
        if (onMissing_)
            onMissing_(from, line, name);
        return true;
    }

    TIncludeSearch search_;
    // Held by reference: the visitor and callback must outlive the walk, which WalkSource ensures
    // by using a temporary.
    const TSourceLineVisitor& visit_;
    const std::function<void(const fs::path&, int, std::string_view)>& onMissing_;
    std::vector<fs::path> visited_;
};

} // namespace

void WalkSource(const fs::path& sourceFile, std::string_view text,
                const std::vector<fs::path>& folders, const TSourceLineVisitor& visit,
                const std::function<void(const fs::path&, int, std::string_view)>& onMissing) {
    TWalk(folders, visit, onMissing).File(sourceFile, text, 0);
}

} // namespace quorvel
