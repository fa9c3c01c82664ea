/*
 * Gives each test a file path of its own that is removed when the object goes away.
 */
#include "tests/support/temp_file.h"

#include "editor/core/file_bytes.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace quorvel::testing {

// The pid and the counter keep names distinct across processes and across instances in one
// process.
TTempFile::TTempFile() {
    static std::atomic<int> counter{0};
    path_ = (std::filesystem::temp_directory_path() /
             ("quorvel-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                .string();
}

// The error_code overload lets a file that was never written be missed without throwing.
TTempFile::~TTempFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

void TTempFile::Write(std::string_view bytes) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TTempFile::Read() const {
    return ReadFileBytes(path_);
}

} // namespace quorvel::testing
