#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::testing {

/// A file in the temporary folder, removed again at the end of the test.
class TTempFile {
public:
    TTempFile();
    ~TTempFile();
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    const std::string& Path() const { return path_; }
    void Write(std::string_view bytes) const;
    std::string Read() const;

private:
    std::string path_;
};

/// A private folder of its own in the temporary folder, removed with all it
/// holds at the end of the test.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    /// Writes `bytes` to the file `name` in the folder (folders on the way
    /// made) and returns its path.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

} // namespace quorvel::testing
