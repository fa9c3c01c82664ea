#pragma once

#include <string>

namespace quorvel {

/// The benchmark input: every file of the AVR corpus in name order, byte for
/// byte, each ending in a line break, whole passes repeated until the text
/// reaches 20 MB (20,000,000 bytes). The same bytes as the corpus script's
/// 20 MB file, which is read instead when it exists.
const std::string& BigCorpusText();

} // namespace quorvel
