// Driver of the definition-file compiler: kvdefc DATA_DIR OUT_DIR runs every registered step.
#include "kvdefc.h"

#include "platform/text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace kvdefc {

namespace {
struct Entry {
    const char* name;
    int order;
    Step step;
};
std::vector<Entry>& steps() {
    static std::vector<Entry> s;
    return s;
}

bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}
} // namespace

Register::Register(const char* name, int order, Step step) {
    steps().push_back(Entry{name, order, step});
}

void fail(const std::string& file, int line, const std::string& what) {
    std::fprintf(stderr, "kvdefc: %s:%d: %s\n", file.c_str(), line, what.c_str());
    std::exit(1);
}

std::string readSource(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path, 0, "cannot read");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    return validUtf8(s) ? kv::utf8ToCp1252(s) : s;
}

void writeBinary(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail(path, 0, "cannot write");
}

} // namespace kvdefc

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kvdefc DATA_DIR OUT_DIR\n");
        return 2;
    }
    auto& s = kvdefc::steps();
    std::stable_sort(s.begin(), s.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& e : s) e.step(argv[1], argv[2]);
    return 0;
}
