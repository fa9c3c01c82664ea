#pragma once

#include <stdexcept>
#include <string>

namespace quorvel {

/// A fault in rule markup: raised by the reader at the first error of the text,
/// and by the writer for a rule set that it could not write readably. The
/// message is one line of English.
class ERuleMarkupError : public std::runtime_error {
public:
    explicit ERuleMarkupError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace quorvel
