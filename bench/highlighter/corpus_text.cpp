/*
 * Reads every regular file in the corpus directory in byte order of their names, ending each with
 * a line break, and repeats that whole pass until the text reaches 20,000,000 bytes. A prebuilt
 * file at a fixed path is read instead when it exists. The result is built once and shared.
 */
#include "corpus_text.h"

#include "file_bytes.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace quorvel {
namespace {

std::string OnePass() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(QUORVEL_CORPUS_DIR))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    // Byte order of the names, as the C locale sorts them.
    std::sort(names.begin(), names.end());
    std::string pass;
    for (const std::string& name : names) {
        pass += ReadFileBytes(std::string(QUORVEL_CORPUS_DIR) + "/" + name);
        // A file already ending in '\n' or '\r' gets no extra break.
        if (!pass.empty() && pass.back() != '\n' && pass.back() != '\r')
            pass += '\n';
    }
    return pass;
}

constexpr std::size_t kTargetBytes = 20'000'000;

std::string Build() {
    const std::string ready = "/tmp/quorvel-avr-20mb.asm";
    if (std::filesystem::exists(ready))
        return ReadFileBytes(ready);
    const std::string pass = OnePass();
    std::string text;
    // Without the empty check, an empty corpus would loop forever. Only whole passes are added, so
    // the text may overshoot the target by up to one pass.
    while (!pass.empty() && text.size() < kTargetBytes)
        text += pass;
    return text;
}

} // namespace

const std::string& BigCorpusText() {
    // Built on the first call only.
    static const std::string text = Build();
    return text;
}

} // namespace quorvel
