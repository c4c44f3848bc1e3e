// qrkmain: the genealogy program. Starts in the current folder.
#include "platform/files.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main() {
    char buf[4096];
    const char* home = getenv("HOME");
    kv::initDrives(home ? home : "/root", getcwd(buf, sizeof buf) ? buf : "/");
    std::printf("Kinvault start folder: %s\n", kv::curDir().c_str());
    return 0;
}
