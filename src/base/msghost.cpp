// The message host registry and the scripted host.
#include "base/msghost.h"

#include "base/state.h"
#include "platform/text.h"

namespace kv {

namespace {
MessageHost* g_host = nullptr;
}

void setMessageHost(MessageHost* host) {
    g_host = host;
}

MessageHost& messageHost() {
    return g_host ? *g_host : scriptedMessages();
}

ScriptedMessageHost& scriptedMessages() {
    static ScriptedMessageHost host;
    return host;
}

void ScriptedMessageHost::show(const std::string& text, bool wantReply) {
    std::string code;
    code.swap(pendingCode);
    showMessage(code, text, wantReply);
}

void ScriptedMessageHost::showMessage(const std::string& code, const std::string& text,
                                      bool wantReply) {
    open_ = true;
    pendingCode.clear();
    log.push_back(ShownMessage{code, rtrim(text), wantReply, false});
    if (!wantReply) return;
    std::string key;
    if (replies.empty()) {
        unexpected.push_back(rtrim(text));
        key = "\x1b";
    } else {
        key = replies.front();
        replies.pop_front();
    }
    // As the window's KeyDown does: the reply is the key's character, letters upper case.
    LastReply = key.empty() ? std::string(1, '\x1b') : key.substr(0, 1);
    if (!LastReply.empty()) LastReply[0] = ucaseChar(LastReply[0]);
    ReplyKey = asc(LastReply);
    open_ = false;
}

void ScriptedMessageHost::plainBox(const std::string& text) {
    log.push_back(ShownMessage{"", text, false, true});
}

} // namespace kv
