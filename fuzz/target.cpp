// One libFuzzer target: the reader named by KV_READER at build time.
#include "fuzz/readers.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvfuzz::runReader(KV_READER, std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
