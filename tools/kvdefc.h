// The definition-file compiler: each file kind registers a step that reads its text sources
// from the data folder and writes its binary file into the output folder.
#pragma once

#include <string>

namespace kvdefc {

using Step = void (*)(const std::string& dataDir, const std::string& outDir);

// Registers a step; the steps run in the order of their order numbers.
struct Register {
    Register(const char* name, int order, Step step);
};

// Reports a fault in a source file and ends the compiler with a failure.
[[noreturn]] void fail(const std::string& file, int line, const std::string& what);

// Reads a whole text file; its bytes are taken as Windows-1252 unless they form valid UTF-8,
// which is converted.
std::string readSource(const std::string& path);
void writeBinary(const std::string& path, const std::string& bytes);

} // namespace kvdefc
