#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::testing {

/// A fresh folder in the temporary folder, removed with all it holds at the
/// end of the test.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    /// Writes `bytes` into the file `name` below the folder, making the
    /// folders on the way; returns the file's path.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const;
    /// Writes `bytes` into `file`, in place of what it held.
    static void WriteFile(const std::filesystem::path& file, std::string_view bytes);
    /// The bytes of the file `name` below the folder; throws when it cannot
    /// be read.
    std::string Read(const std::filesystem::path& name) const;

private:
    std::filesystem::path path_;
};

} // namespace quorvel::testing
