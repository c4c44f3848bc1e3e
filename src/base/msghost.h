// The window behind ShowMsg. The message logic talks to a MessageHost; the windowed program
// installs one built on the message window form, and tests and runs without a display use
// the scripted host, which answers replies from a queue and keeps a log of what was shown.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace kv {

class MessageHost {
  public:
    virtual ~MessageHost() = default;
    virtual bool isOpen() = 0;
    // Opens the window when it is not open.
    virtual void open() = 0;
    // Closes the window when it is open.
    virtual void close() = 0;
    // Hides the open window and repaints it before the next text.
    virtual void hideRepaint() = 0;
    // Puts the text in the window and shows it. With wantReply the call waits until the
    // window closes and leaves LastReply and ReplyKey as the window set them (Esc, code 27,
    // when it was closed any other way).
    virtual void show(const std::string& text, bool wantReply) = 0;
    // The same, naming the message code asked for (empty for a literal text).
    virtual void showMessage(const std::string& code, const std::string& text, bool wantReply) {
        show(text, wantReply);
    }
    // The plain message box used before any form exists; waits for OK.
    virtual void plainBox(const std::string& text) = 0;
    // Repaints the main menu and the open shared forms.
    virtual void refreshForms() {}
};

void setMessageHost(MessageHost* host); // nullptr returns to the scripted host
MessageHost& messageHost();

// One message as it reached the window.
struct ShownMessage {
    std::string code; // the 8-character code asked for, empty for a literal text
    std::string text; // the text shown, after substitution
    bool wantReply = false;
    bool plainBox = false;
};

// The scripted host: every message that wants a reply takes the next queued answer. A reply
// wanted with an empty queue is an error of the test: the host records it in
// unexpectedReplies() and answers Esc.
class ScriptedMessageHost : public MessageHost {
  public:
    bool isOpen() override { return open_; }
    void open() override { open_ = true; }
    void close() override { open_ = false; }
    void hideRepaint() override {}
    void show(const std::string& text, bool wantReply) override;
    void showMessage(const std::string& code, const std::string& text, bool wantReply) override;
    void plainBox(const std::string& text) override;

    // An answer: one key character ("Y", "\r" for Enter, "\x1b" for Esc, " ").
    std::deque<std::string> replies;
    std::vector<ShownMessage> log;
    std::vector<std::string> unexpected;
    std::string pendingCode; // code for the next show() when called without one

  private:
    bool open_ = false;
};

ScriptedMessageHost& scriptedMessages();

} // namespace kv
