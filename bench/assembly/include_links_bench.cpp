// The include links made before a run, on sources that include many names:
// the cost must grow with the names, not with their square. Each benchmark
// runs at N and 2N names; "Complexity" states the growth it sees.
//
//     include_links_bench --benchmark_filter=Spellings
#include "assembly/include_links.h"
#include "assembly/include_search.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace quorvel {
namespace {

/// A project whose source includes itself in eight spellings ("./S.ASM",
/// "././S.ASM", ...) and `names` names that exist nowhere, in a folder of
/// `names` other files: each spelling would have the source read and every
/// missing name looked up again, and each lookup list the folder.
class TSpellingsProject {
public:
    explicit TSpellingsProject(int names) {
        std::string source;
        std::string spelling = "S.ASM";
        for (int i = 0; i < 8; ++i) {
            spelling = "./" + spelling;
            source += ".include \"" + spelling + "\"\n";
        }
        for (int i = 0; i < names; ++i) {
            source += ".include \"MISSING" + std::to_string(i) + ".INC\"\n";
            folder_.Write("file" + std::to_string(i) + ".inc", "");
        }
        source_ = folder_.Write("s.asm", source);
    }

    const std::filesystem::path& Source() const { return source_; }
    std::vector<std::filesystem::path> Folders() const {
        return IncludeFolders(source_, folder_.Path() / "no-device-folder");
    }

private:
    testing::TTempFolder folder_;
    std::filesystem::path source_;
};

void BM_IncludeLinksOfManySpellings(benchmark::State& state) {
    const TSpellingsProject project(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const TIncludeLinkFolder links(project.Source(), project.Folders());
        benchmark::DoNotOptimize(links.LinkCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_IncludeLinksOfManySpellings)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
} // namespace quorvel

BENCHMARK_MAIN();
