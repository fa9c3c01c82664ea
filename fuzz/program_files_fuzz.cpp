// Any bytes as the assembler's object file, memory image or device include
// file: the readers never fail, a map they give names only files it lists,
// and an image they give stays within the addresses an AVR has.

#include "assembly/device_include.h"
#include "assembly/intel_hex.h"
#include "assembly/source_map.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "program_files_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const quorvel::TSourceMapRead map = quorvel::ParseObjectFile(bytes);
    if (map.map.has_value() == !map.error.empty())
        Fault("a map and an error", map.error);
    if (map.map) {
        for (const auto& word : map.map->Words()) {
            if (word.place.file >= map.map->Files().size())
                Fault("word names a file not listed", std::to_string(word.place.file));
            if (map.map->PlaceOf(word.address) == std::nullopt)
                Fault("word not found by its address", std::to_string(word.address));
        }
    }

    const quorvel::THexRead hex = quorvel::ParseIntelHex(bytes);
    if (hex.image.has_value() == !hex.error.empty())
        Fault("an image and an error", hex.error);
    if (hex.image && hex.image->EndAddress() > (1u << 24))
        Fault("image beyond any AVR memory", std::to_string(hex.image->EndAddress()));

    const quorvel::TDeviceFacts facts = quorvel::ParseDeviceInclude(bytes);
    for (const quorvel::TRegisterBit& bit : facts.bits) {
        if (bit.bit < 0 || bit.bit > 7)
            Fault("bit number", bit.name);
    }
    return 0;
}
