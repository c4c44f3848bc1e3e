// The text box: text with a caret and a selection, typed into key by key.
#pragma once

#include "platform/forms/control.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

// The editing shared by text boxes and the text part of combo boxes.
class TextEdit {
  public:
    const std::string& text() const { return text_; }
    int selStart() const { return std::min(anchor_, caret_); }
    int selLength() const { return std::abs(caret_ - anchor_); }
    std::string selText() const {
        return text_.substr(static_cast<size_t>(selStart()), static_cast<size_t>(selLength()));
    }
    // Each returns whether the text changed.
    bool setText(const std::string& t);
    bool replaceSel(const std::string& s, int maxLength);
    void setSelStart(int v);
    void setSelLength(int v);
    // Caret keys (Left, Right, Home, End with Shift extending) and Delete; returns whether
    // the text changed.
    bool editKey(int keyCode, int shift, bool locked);
    // A typed character: returns whether the text changed.
    bool typeChar(int keyAscii, bool locked, bool multiLine, int maxLength);

  private:
    int length() const { return static_cast<int>(text_.size()); }
    std::string text_;
    // The selection runs from the anchor (its fixed end) to the caret.
    int anchor_ = 0, caret_ = 0;
};

class TextBox : public Control {
  public:
    explicit TextBox(Form& f, std::string name, int index = -1);
    // Setting a different text fires Change and puts the caret at the start.
    const std::string& Text() const { return edit_.text(); }
    void setText(const std::string& v);
    int SelStart() const { return edit_.selStart(); }
    void setSelStart(int v);
    int SelLength() const { return edit_.selLength(); }
    void setSelLength(int v);
    std::string SelText() const { return edit_.selText(); }
    void setSelText(const std::string& v);
    // 0 = no limit; limits typing, not code.
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int v);
    bool Locked() const { return locked_; }
    void setLocked(bool v);
    bool MultiLine() const { return multiLine_; }
    void setMultiLine(bool v);
    char PasswordChar() const { return passwordChar_; }
    void setPasswordChar(char c);
    // Scroll bars of a multi-line box: 0 none, 1 horizontal (lines are not wrapped),
    // 2 vertical, 3 both.
    int ScrollBars() const { return scrollBars_; }
    void setScrollBars(int v) {
        scrollBars_ = v & 3;
        changed(Prop::Style);
    }
    // Bytes 176 to 223 are shown as the code page 437 box-drawing characters (report text).
    bool BoxDrawing() const { return boxDrawing_; }
    void setBoxDrawing(bool v) {
        boxDrawing_ = v;
        changed(Prop::Text);
    }

    void defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;
    void copyFrom(const Control& other) override;
    // The backend's editor changed the text or the selection itself (paste, mouse).
    void userEdited(const std::string& text, int selStart, int selLength);

  private:
    TextEdit edit_;
    int maxLength_ = 0;
    bool locked_ = false, multiLine_ = false;
    char passwordChar_ = 0;
    int scrollBars_ = 0;
    bool boxDrawing_ = false;
};

} // namespace kv
