// Test session: fresh shared state, a temporary home folder on drive C: with a start folder
// inside it, the settings store pointed into it, and the scripted message host.
#pragma once

#include "base/msghost.h"

#include <string>

namespace kvtest {

class Session {
  public:
    // copyShipped: copy the compiled definition files of build/run into the start folder.
    explicit Session(bool copyShipped = false);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Linux folders.
    const std::string& home() const { return home_; }
    const std::string& start() const { return start_; }
    // Classic start folder with its trailing backslash ("C:\start\").
    std::string startDir() const;
    // Writes or reads a file of the start folder (Linux name relative to it).
    void writeFile(const std::string& name, const std::string& bytes) const;
    std::string readFile(const std::string& name) const;
    bool exists(const std::string& name) const;

    kv::ScriptedMessageHost& msgs() { return kv::scriptedMessages(); }
    // Queues answers for messages that want a reply.
    void reply(const std::string& key) { msgs().replies.push_back(key); }
    // Codes (or literal texts) of the messages shown, in order.
    std::vector<std::string> shown() const;
    bool wasShown(const std::string& codeOrText) const;
    // Messages shown since the last call, and the log emptied.
    std::vector<std::string> takeShown();

  private:
    std::string home_, start_;
};

// Folder of the compiled shipped files.
std::string runDir();
std::string sourceDir();
// The bytes of a file of the source tree (a path relative to its root).
std::string sourceFile(const std::string& relative);

} // namespace kvtest
