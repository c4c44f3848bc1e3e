// The parts the report run form and the utility run form share: the option grid with its
// editing mode, and the printer setup and destination choice with the file name of the File
// destination. Each part works on controls its form owns and is told the few things in which
// the two forms differ.
#pragma once

#include "platform/forms/forms.h"

#include <functional>
#include <string>
#include <vector>

namespace kv {

// A setup list with nothing selected selects the entry of ReportCode (quiet is set while
// it does, so that the list's own click does nothing); ReportCode then becomes the entry
// selected ("" when none).
void pickReportCode(ComboBox& setups, bool& quiet);

// The option grid of the current report: filling it from the report's option chain, and
// editing values in it (the grid's enabled state is the editing mode).
class RunFormOptions {
  public:
    // rowDivisor: rows are (grid height - 100) / rowDivisor high.
    RunFormOptions(Grid& grid, CommandButton& optionsButton, CommandButton& returnButton,
                   int rowDivisor);

    // Controls disabled while editing, given back their state afterwards.
    std::vector<Control*> locked;
    // The form's Cancel, run by Esc in the grid.
    std::function<void()> cancel;
    // Run when editing ends, after the values are stored.
    std::function<void()> ended;

    bool editing() const { return editing_; }
    bool hasTyped() const { return !typed_.empty(); }
    void fill();
    // The setup of ReportCode loaded, its title in desc and its options in the grid; desc
    // blank (and the grid as it was) when it does not load.
    void showSetup(TextBox& desc);
    // Starts editing (XXXXM125 for a setup without options).
    void start();
    void end();
    // Commits the value typed into the current row.
    void update();
    // Esc with typed text: the old value again, the typed text dropped.
    void dropTyped();
    void rowColChange();
    void keyPress(int& KeyAscii);

  private:
    void loadRowState();
    void enterRow();
    void showValue(const std::string& text);

    Grid& grid_;
    CommandButton& options_;
    CommandButton& return_;
    int rowDivisor_;
    std::vector<int> rowTable_; // option slot of each grid row 1..n
    int curRow_ = 0, curSlot_ = 0, curType_ = 0, maxChars_ = 0;
    std::string oldText_, typed_;
    bool editing_ = false;
    std::vector<std::pair<Control*, bool>> saved_;
};

// The printer setup list, the destination list and the file name box of the File
// destination with its Browse and View buttons.
class RunFormOutput {
  public:
    RunFormOutput(ComboBox& printers, TextBox& printerDesc, ComboBox& dest, TextBox& fileBox,
                  CommandButton& browse, CommandButton& view);

    // The extension a typed name without a dot gets (".TXT" or ".RPT").
    std::string extension = ".TXT";
    // Whether choosing the printer setup in use again resets the destination.
    bool reselectResetsDest = true;
    // Whether Browse enables the file name box.
    bool browseEnablesBox = false;
    // Whether Change shows the printer setup form modally (the report run form) or as an
    // ordinary window (the utility run form).
    bool modalSetup = true;
    // Run first by every action: the form ends option editing.
    std::function<void()> beforeAction;

    // At load: the remembered file name, the printer list and the current setup chosen.
    void load();
    // The list again when setups were added or deleted elsewhere.
    void refresh();
    void printerClick();
    void destClick();
    void fileChange();
    void fileKeyPress(int& KeyAscii);
    void fileGotFocus();
    void fileLostFocus();
    void browse();
    void view();
    // After the printer setup form: the list brought up to date and the current setup chosen.
    void change();

  private:
    void fillPrinterList();
    void destFromPrinter();
    void act() {
        if (beforeAction) beforeAction();
    }

    ComboBox& printers_;
    TextBox& printerDesc_;
    ComboBox& dest_;
    TextBox& file_;
    CommandButton& browse_;
    CommandButton& view_;
    std::string rememberedFile_;
    std::string rememberedPrinter_;
    bool quiet_ = false;
};

} // namespace kv
