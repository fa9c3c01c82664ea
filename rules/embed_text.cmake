# Turns a text file into a C++ source that returns its bytes from a function:
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DHEADER=<header> -DFUNCTION=<name> -P embed_text.cmake
# The bytes go in as a byte array, so that no escaping, line end or length
# limit of string literals can change them.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x[0-9a-f][0-9a-f]," 24 row)
string(REGEX REPLACE "(${row})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}"
"// Generated from ${INPUT}; edit that file, not this one.
#include \"${HEADER}\"

namespace quorvel {
namespace {
constexpr unsigned char kBytes[] = {
    ${bytes}
};
} // namespace

std::string_view ${FUNCTION}() {
    return {reinterpret_cast<const char*>(kBytes), sizeof kBytes};
}

} // namespace quorvel
")
