/*
 * Makes a uniquely named folder under the system temporary directory when constructed and removes
 * it, with everything in it, when destroyed. Write and Read take names relative to that folder,
 * and WriteFile writes any path.
 */
#include "tests/support/temp_folder.h"

#include "editor/core/file_bytes.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace quorvel::testing {

TTempFolder::TTempFolder() {
    // mkdtemp replaces the trailing six X characters in place, so the pattern must end with them
    // and be a writable buffer; path_ keeps the name it made.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TTempFolder::~TTempFolder() {
    // The error_code overload keeps the destructor from throwing when the folder is already gone
    // or cannot be removed.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TTempFolder::Write(const std::filesystem::path& name,
                                         std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    // Makes the folders in a name such as "a/b.txt"; this throws when one cannot be made.
    std::filesystem::create_directories(file.parent_path());
    WriteFile(file, bytes);
    return file;
}

void TTempFolder::WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream failed, so checking the flush reports both.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

std::string TTempFolder::Read(const std::filesystem::path& name) const {
    return ReadFileBytes(path_ / name);
}

} // namespace quorvel::testing
