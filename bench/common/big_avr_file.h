#pragma once

#include <string>

namespace quorvel::bench {

/// The path of an AVR source of at least `megabytes` million bytes: the
/// corpus files in name order, repeated whole. Built into the temporary
/// folder on first use, where an existing one is taken as it is.
std::string BigAvrFile(int megabytes);

/// The content of `BigAvrFile(megabytes)`.
std::string BigAvrText(int megabytes);

/// A file of exactly `lines` lines of AVR source (corpus lines repeated).
std::string AvrFileOfLines(int lines);

/// The process's peak resident memory in bytes.
double PeakResidentBytes();

/// The process's resident memory now, in bytes.
double ResidentBytes();

} // namespace quorvel::bench
