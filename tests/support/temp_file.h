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

} // namespace quorvel::testing
