// The file display form's design, the stacking of its frames, locating a file, the message
// frame, the page view and the window settings. Every failure is one text in the message
// frame; until RETURN closes it the other frames are disabled and their commands do nothing.
#include "bytscop/frmBYSCMAIN.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"

#include <algorithm>
#include <cctype>

namespace kv {

FormRef<forms::frmBYSCMAIN> frmBYSCMAIN;

namespace forms {

namespace {

const char* const App = "BYTSCOP";
const char* const Section = "mnuMAIN";
constexpr long long MaxViewLength = 16777215;
constexpr int PageBytes = 256, LineBytes = 16, PageLines = 16;
constexpr int MessageGap = 500;

struct FileType {
    const char* entry;
    const char* pattern;
};
const FileType FileTypes[] = {
    {"Any File", "*.*"},       {"Name File", "*.NAM"},          {"Work File", "*.WRK"},
    {"Index File", "*.NDX"},   {"Reference File", "*.REF"},     {"Report File", "*.TXT"},
    {"Select File", "*.SEL"},  {"GEDCOM File", "*.GED"},        {"MailMerge File", "*.CSV"},
    {"Program File", "*.EXE"}, {"BASIC Program File", "*.BAS"}, {"Picture File", "*.JPG"},
};

// A folder and a name joined by one backslash (the root already ends in one).
std::string joined(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

std::string padLeft(const std::string& s, size_t n) {
    return s.size() >= n ? s : space(n - s.size()) + s;
}

// Upper-case hexadecimal digits; "0" for 0.
std::string hexDigits(long long v) {
    static const char digits[] = "0123456789ABCDEF";
    if (v <= 0) return "0";
    std::string r;
    for (; v > 0; v /= 16)
        r.insert(r.begin(), digits[v % 16]);
    return r;
}

// A byte as the page shows it: control codes and the bytes Windows-1252 leaves undefined
// as ".", every other byte as its Windows-1252 character.
char shownChar(unsigned char b) {
    if (b < 32 || b == 127) return '.';
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) return '.';
    return static_cast<char>(b);
}

// Digits with at most one decimal point, blanks allowed around them.
bool isDecimalText(const std::string& s) {
    std::string t = trim(s);
    bool digit = false, point = false;
    for (char c : t) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// The whole number at the start of a text, kept inside a range that paging can place.
long long wholeNumber(const std::string& s) {
    double v = std::clamp(val(s), -1e12, 1e12);
    return roundHalfEven(v);
}

} // namespace

frmBYSCMAIN::frmBYSCMAIN() : Form("frmBYSCMAIN") {
    setCaption("Bytscop - File Display Program");
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setWidth(9840);
    setHeight(1215 + 3735 + MessageGap);

    auto label = [](Label& l, Frame& in, const std::string& caption, int x, int y, int w, int h,
                    int align, double size = 8.25) {
        l.setContainer(&in);
        l.setCaption(caption);
        l.Move(x, y, w, h);
        l.setAlignment(align);
        l.setFontSize(size);
        l.setFontBold(true);
    };
    auto button = [](CommandButton& b, Frame& in, const std::string& caption, int x, int y, int w) {
        b.setContainer(&in);
        b.setCaption(caption);
        b.Move(x, y, w, 375);
    };
    auto mono = [](Control& c, double size) {
        c.setFontName("Courier New");
        c.setFontSize(size);
    };

    frameMAINCMDS.setCaption("Main CMDS");
    frameMAINCMDS.Move(240, 0, 9375, 1215);
    button(cmdLOCATE, frameMAINCMDS, "Locate", 120, 240, 735);
    cmdLOCATE.setDefault(true);
    button(cmdOPEN, frameMAINCMDS, "VIEW", 1080, 240, 735);
    button(cmdEND, frameMAINCMDS, "END", 8040, 240, 975);
    fldFilePATH.setContainer(&frameMAINCMDS);
    fldFilePATH.Move(1080, 720, 4575, 375);
    mono(fldFilePATH, 9);
    txtFileName.setContainer(&frameMAINCMDS);
    txtFileName.Move(5760, 720, 3375, 375);
    txtFileName.setEnabled(false);
    mono(txtFileName, 9);
    label(Label1, frameMAINCMDS, "File Length:", 2640, 270, 1095, 255, vbRightJustify);
    txtFileLEN.setContainer(&frameMAINCMDS);
    txtFileLEN.Move(3840, 275, 1095, 255);
    label(Label2, frameMAINCMDS, "File Name", 5760, 480, 1095, 255, vbLeftJustify);
    label(Label3, frameMAINCMDS, "File Path", 120, 800, 855, 300, vbCenter);

    frameLOCATE.setCaption("Locate File");
    frameLOCATE.Move(240, 1215, 9375, 3735);
    lbTypeFILE.setContainer(&frameLOCATE);
    lbTypeFILE.Move(1200, 240, 2415, 315);
    for (const FileType& t : FileTypes)
        lbTypeFILE.AddItem(t.entry);
    lbTypeFILE.setText("lbTypeFile");
    drvDRIVE.setContainer(&frameLOCATE);
    drvDRIVE.Move(240, 840, 2055, 345);
    dirPATH.setContainer(&frameLOCATE);
    dirPATH.Move(240, 1320, 3495, 2070);
    flbFILE.setContainer(&frameLOCATE);
    flbFILE.Move(3840, 1320, 5295, 2085);
    mono(flbFILE, 9);
    txtPattern.setContainer(&frameLOCATE);
    txtPattern.Move(4800, 840, 2655, 330);
    mono(txtPattern, 9);
    // Wider to the left than designed: the bold caption needs more room than its font had.
    label(Label4, frameLOCATE, "Type File:", 60, 300, 1035, 255, vbRightJustify);
    label(Label5, frameLOCATE, "Pattern", 3840, 960, 855, 255, vbRightJustify, 9.75);
    Line1.setContainer(&frameLOCATE);
    Line1.setPoints(240, 720, 9240, 720);
    Line2.setContainer(&frameLOCATE);
    // Starts below the frame's caption, which is drawn taller than designed.
    Line2.setPoints(3720, 240, 3720, 720);

    frameFILEVIEW.setCaption("ViewFILE");
    frameFILEVIEW.Move(240, 1215, 9375, 4695);
    button(cmdEDIT, frameFILEVIEW, "Edit", 240, 240, 735);
    label(Label6, frameFILEVIEW, "DEC Offset", 1080, 325, 975, 255, vbLeftJustify);
    numOFFSET.setContainer(&frameFILEVIEW);
    numOFFSET.Move(2160, 240, 975, 375);
    numOFFSET.setAlignment(vbRightJustify);
    numOFFSET.setText("99999999");
    mono(numOFFSET, 9);
    label(Label7, frameFILEVIEW, "HEX Offset", 5040, 325, 1095, 255, vbRightJustify);
    hexOFFSET.setContainer(&frameFILEVIEW);
    hexOFFSET.Move(4200, 240, 855, 375);
    hexOFFSET.setText("FFFFFF");
    mono(hexOFFSET, 9);
    button(cmdSEEK, frameFILEVIEW, "SEEK", 7200, 240, 855);
    struct ListPlace {
        ListBox& list;
        int x, w, h;
        bool grey;
    };
    for (const ListPlace& p :
         {ListPlace{decLOFST, 240, 975, 3390, true}, ListPlace{chrLINES, 1320, 1815, 3420, false},
          ListPlace{hexLOFST, 3360, 735, 3390, true},
          ListPlace{hexLINES, 4200, 3855, 3420, false}}) {
        p.list.setContainer(&frameFILEVIEW);
        p.list.Move(p.x, 720, p.w, p.h);
        mono(p.list, 8.25);
        if (p.grey) p.list.setBackColor(0x00E0E0E0);
    }
    button(cmdTOP, frameFILEVIEW, "TOP", 8280, 720, 855);
    button(cmdPGUP, frameFILEVIEW, "PGUP", 8280, 1920, 855);
    button(cmdPGDN, frameFILEVIEW, "PGDN", 8280, 2400, 855);
    button(cmdBOTTOM, frameFILEVIEW, "BOTTOM", 8280, 3720, 855);
    for (Label* r : {&decRULER, &hexRULER}) {
        r->setContainer(&frameFILEVIEW);
        r->setFontName("MS LineDraw");
        r->setFontSize(8.25);
    }
    decRULER.setCaption("_____5___10___15_");
    decRULER.Move(1340, 4185, 1815, 375);
    hexRULER.setCaption("_________10________20________30_____");
    hexRULER.Move(4250, 4200, 3975, 375);

    frameMESSAGE.setCaption("BYSC Message");
    frameMESSAGE.Move(240, 4950, 9375, 735);
    button(cmdClrMSG, frameMESSAGE, "RETURN", 7920, 240, 1215);
    ERRMessage.setContainer(&frameMESSAGE);
    ERRMessage.Move(120, 240, 7815, 405);
    ERRMessage.setAlignment(vbCenter);
    ERRMessage.setFontSize(12);
    ERRMessage.setFontBold(true);

    // The path box comes last: its focus disables the locator and the page view, which Tab
    // would otherwise never reach.
    int tab = 0;
    for (Control* c : std::initializer_list<Control*>{
             &cmdLOCATE, &cmdOPEN,     &cmdEND,    &lbTypeFILE, &txtPattern, &drvDRIVE,
             &dirPATH,   &flbFILE,     &numOFFSET, &hexOFFSET,  &cmdSEEK,    &cmdTOP,
             &cmdPGUP,   &cmdPGDN,     &cmdBOTTOM, &decLOFST,   &chrLINES,   &hexLOFST,
             &hexLINES,  &fldFilePATH, &cmdClrMSG, &cmdEDIT,    &txtFileName})
        c->setTabIndex(tab++);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    cmdEND.onClick = [this] { cmdEND_Click(); };
    cmdLOCATE.onClick = [this] { cmdLOCATE_Click(); };
    cmdOPEN.onClick = [this] { cmdOPEN_Click(); };
    cmdClrMSG.onClick = [this] { cmdClrMSG_Click(); };
    fldFilePATH.onChange = [this] { fldFilePATH_Change(); };
    fldFilePATH.onGotFocus = [this] { fldFilePATH_GotFocus(); };
    fldFilePATH.onLostFocus = [this] { fldFilePATH_LostFocus(); };
    drvDRIVE.onGotFocus = [this] { drvDRIVE_GotFocus(); };
    drvDRIVE.onChange = [this] { drvDRIVE_Change(); };
    dirPATH.onChange = [this] { dirPATH_Change(); };
    flbFILE.onClick = [this] { flbFILE_Click(); };
    lbTypeFILE.onClick = [this] { lbTypeFILE_Click(); };
    lbTypeFILE.onChange = [this] { lbTypeFILE_Change(); };
    txtPattern.onChange = [this] { txtPattern_Change(); };
    cmdTOP.onClick = [this] { cmdTOP_Click(); };
    cmdPGUP.onClick = [this] { cmdPGUP_Click(); };
    cmdPGDN.onClick = [this] { cmdPGDN_Click(); };
    cmdBOTTOM.onClick = [this] { cmdBOTTOM_Click(); };
    cmdSEEK.onClick = [this] { cmdSEEK_Click(); };
    for (ListBox* l : {&decLOFST, &chrLINES, &hexLOFST, &hexLINES})
        l->onClick = [this, l] { lines_Click(*l); };
    numOFFSET.onGotFocus = [this] { numOFFSET_GotFocus(); };
    numOFFSET.onKeyUp = [this](int& k, int s) { numOFFSET_KeyUp(k, s); };
    numOFFSET.onLostFocus = [this] { numOFFSET_LostFocus(); };
    hexOFFSET.onGotFocus = [this] { hexOFFSET_GotFocus(); };
    hexOFFSET.onKeyUp = [this](int& k, int s) { hexOFFSET_KeyUp(k, s); };
    hexOFFSET.onLostFocus = [this] { hexOFFSET_LostFocus(); };
}

// ---- public procedures ----

std::string frmBYSCMAIN::Asc2Hex(int xnum) const {
    static const char digits[] = "0123456789ABCDEF";
    const int v = xnum & 0xFF;
    return {digits[v / 16], digits[v % 16]};
}

std::string frmBYSCMAIN::Num2Hex(long long xnum) const {
    return xnum <= 0 ? "" : hexDigits(xnum);
}

long long frmBYSCMAIN::Hex2Num(const std::string& xHex) {
    const std::string t = ucase(trim(xHex));
    long long value = 0;
    if (t.size() > 6) {
        ReturnFocus = 4;
        ShowErrMessage("Bad Hex OFFSET");
        return 0;
    }
    for (char c : t) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) {
            ReturnFocus = 4;
            ShowErrMessage("Bad Hex OFFSET");
            return value;
        }
        value = value * 16 + d;
    }
    return value;
}

std::string frmBYSCMAIN::ZeroFILL(const std::string& xType) const {
    std::string r = xType;
    std::replace(r.begin(), r.end(), ' ', '0');
    return r;
}

void frmBYSCMAIN::GetRegisterData() {
    int defaultTop = 1440, defaultLeft = 1440;
    const long storedTop = GetSettingInt(App, Section, "Top", 0);
    if (storedTop == 0) {
        defaultTop = (Screen.Height() - 8200) / 2;
        if (defaultTop < 0) defaultTop = 1000;
        defaultLeft = (Screen.Width() - Width()) / 2;
        if (defaultLeft < 0) defaultLeft = 1;
        setTop(defaultTop);
        setLeft(defaultLeft);
        return;
    }
    setTop(static_cast<int>(storedTop));
    setLeft(static_cast<int>(GetSettingInt(App, Section, "Left", defaultLeft)));
}

void frmBYSCMAIN::PutRegisterData() {
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    SaveSetting(App, Section, "Height", numText(Height()));
    SaveSetting(App, Section, "Width", numText(Width()));
    SaveSetting(App, Section, "RELStyle", "");
}

void frmBYSCMAIN::SetTypeFile() {
    std::string pattern = "*.*";
    for (const FileType& t : FileTypes)
        if (lbTypeFILE.Text() == t.entry) pattern = t.pattern;
    txtPattern.setText(pattern);
    try {
        flbFILE.setPattern(txtPattern.Text());
    } catch (const RunError&) {
        // The pattern box's Change has shown why.
    }
}

// ---- the form and its frames ----

void frmBYSCMAIN::Form_Load() {
    GetRegisterData();
    numOFFSET.setText("0");
    hexOFFSET.setText("0");
    FrameTops[0] = frameMAINCMDS.Height();
    TopFrame = 0;
    CurFileName = "*.*";
    DriveOk = PathOk = true;
    cmdOPEN.setEnabled(false);
    cmdEDIT.setEnabled(false);
    frameLOCATE.setVisible(true);
    frameMESSAGE.setVisible(false);
    frameFILEVIEW.setVisible(false);
    StartDrive = CurDrive = left(drvDRIVE.Drive(), 2);
    SavedPath = CurPath = dirPATH.Path();
    CurFileName = flbFILE.FileName();
    fldFilePATH.setText(SavedPath);
    txtFileName.setText(CurFileName);
    txtFileLEN.setCaption("");
    fldFilePATH.setEnabled(true);
    txtFileName.setEnabled(false);
    txtPattern.setText(flbFILE.Pattern());
    lbTypeFILE.setText("*.*");
    cmdLOCATE.setDefault(true);
    cmdLOCATE_Click();
}

void frmBYSCMAIN::Form_Unload(int& Cancel) {
    closeAll();
    PutRegisterData();
}

void frmBYSCMAIN::stackFrame(Frame& frame, int level) {
    level = std::clamp(level, 1, 2);
    frame.setTop(FrameTops[level - 1]);
    FrameTops[level] = frame.Top() + frame.Height();
    TopFrame = level;
    setHeight(FrameTops[level] + MessageGap);
}

void frmBYSCMAIN::cmdEND_Click() {
    if (messageShown()) return;
    closeAll();
    Unload();
}

void frmBYSCMAIN::cmdLOCATE_Click() {
    if (messageShown()) return;
    closeAll();
    FileIsOpen = false;
    cmdOPEN.setEnabled(false);
    txtFileLEN.setCaption("");
    txtFileName.setText("*.*");
    // The file closed with the view: nothing stays picked in the file list.
    flbFILE.setListIndex(-1);
    if (!DriveOk) {
        fldFilePATH.setText(StartDrive);
        return;
    }
    if (!PathOk) return;
    SavedPath = fldFilePATH.Text();
    stackFrame(frameLOCATE, 1);
    frameLOCATE.setEnabled(true);
    frameFILEVIEW.setVisible(false);
    frameLOCATE.setVisible(true);
    cmdEND.setEnabled(true);
    // Back from the page view, Enter locates again until a file is chosen.
    cmdLOCATE.setDefault(true);
}

void frmBYSCMAIN::cmdOPEN_Click() {
    if (messageShown()) return;
    if (ViewLength == 0) {
        ReturnFocus = 0;
        ShowErrMessage("File has no Content");
        return;
    }
    ShowFilePage();
}

void frmBYSCMAIN::ShowErrMessage(const std::string& text) {
    // The message frame is shown before the others are disabled, so that a box losing the
    // focus to it can tell and keeps its text for the correction.
    if (!messageShown()) stackFrame(frameMESSAGE, TopFrame + 1);
    ERRMessage.setCaption(text);
    frameMESSAGE.setEnabled(true);
    frameMESSAGE.setVisible(true);
    frameMAINCMDS.setEnabled(false);
    frameLOCATE.setEnabled(false);
    frameFILEVIEW.setEnabled(false);
    if (cmdClrMSG.focusable()) cmdClrMSG.SetFocus();
}

void frmBYSCMAIN::cmdClrMSG_Click() {
    frameMESSAGE.setVisible(false);
    if (frameLOCATE.Visible()) frameLOCATE.setEnabled(true);
    if (frameFILEVIEW.Visible()) frameFILEVIEW.setEnabled(true);
    TopFrame = std::max(1, TopFrame - 1);
    frameMAINCMDS.setEnabled(true);
    setHeight(FrameTops[1] + MessageGap);
    // The drive list's Change moves CurPath to the drive's folder: both are taken first.
    const std::string drive = CurDrive, path = CurPath;
    try {
        drvDRIVE.setDrive(drive);
        dirPATH.setPath(path);
    } catch (const RunError&) {
        // The folder went away meanwhile: the lists stay where they are.
    }
    txtPattern.setText(flbFILE.Pattern());
    Control* to = nullptr;
    switch (ReturnFocus) {
    case 1:
        fldFilePATH.setText(SavedPath);
        to = &fldFilePATH;
        break;
    case 2:
        to = &fldFilePATH;
        break;
    case 3:
        to = &numOFFSET;
        break;
    case 4:
        to = &hexOFFSET;
        break;
    default:
        // RETURN is hidden now: the focus goes to the command that Enter would press.
        to = defaultButton();
        break;
    }
    if (to && to->focusable()) to->SetFocus();
    // The box that got the focus has taken its cue in GotFocus.
    ReturnFocus = 0;
}

// ---- locating a file ----

void frmBYSCMAIN::fldFilePATH_Change() {
    cmdOPEN.setEnabled(false);
    txtFileName.setText("*.*");
}

void frmBYSCMAIN::fldFilePATH_GotFocus() {
    frameLOCATE.setEnabled(false);
    frameFILEVIEW.setEnabled(false);
}

void frmBYSCMAIN::fldFilePATH_LostFocus() {
    if (messageShown()) return;
    if (fldFilePATH.Text().empty())
        fldFilePATH.setText(SavedPath);
    else
        CheckPathEntry("FULL", fldFilePATH.Text());
}

void frmBYSCMAIN::CheckPathEntry(const std::string& mode, const std::string& text) {
    ReturnFocus = 0;
    std::string path = trim(text);
    // A Linux path names a folder on the drive the drive list shows.
    if (left(path, 1) == "/") path = left(drvDRIVE.Drive(), 2) + path;
    if (mid(path, 2, 1) != ":") {
        ReturnFocus = 1;
        DriveOk = false;
        ShowErrMessage("Drive ID is missing");
        return;
    }
    CurDrive = left(drvDRIVE.Drive(), 2);
    DriveFailed = false;
    try {
        drvDRIVE.setDrive(left(path, 2));
    } catch (const RunError&) {
        DriveFailed = true;
        ShowErrMessage("Drive ID is not usable");
    }
    if (DriveFailed) {
        ReturnFocus = 1;
        DriveOk = false;
        return;
    }
    DriveOk = true;
    CurPath = dirPATH.Path();
    try {
        dirPATH.setPath(path);
    } catch (const RunError&) {
        ReturnFocus = 2;
        PathOk = false;
        ShowErrMessage("Bad Path as entered");
        return;
    }
    PathOk = true;
    CurPath = dirPATH.Path();
}

void frmBYSCMAIN::drvDRIVE_GotFocus() {
    CurDrive = left(drvDRIVE.Drive(), 2);
    CurPath = dirPATH.Path();
}

void frmBYSCMAIN::drvDRIVE_Change() {
    try {
        dirPATH.setPath(drvDRIVE.Drive());
    } catch (const RunError&) {
        DriveFailed = true;
        ShowErrMessage("Drive ID is not usable");
        return;
    }
    CurDrive = left(drvDRIVE.Drive(), 2);
    CurPath = dirPATH.Path();
}

void frmBYSCMAIN::dirPATH_Change() {
    CurPath = dirPATH.Path();
    fldFilePATH.setText(CurPath);
    try {
        flbFILE.setPath(CurPath);
    } catch (const RunError&) {
        flbFILE.reload();
    }
    CurFileName = "*.*";
    txtFileName.setText("*.*");
    lbTypeFILE.setText("*.*");
    txtFileLEN.setCaption("");
}

void frmBYSCMAIN::flbFILE_Click() {
    if (flbFILE.ListIndex() < 0) return;
    CurFileName = flbFILE.FileName();
    txtFileName.setText(CurFileName);
    FullPath = joined(CurPath, CurFileName);
    try {
        FileLength = fileLen(FullPath);
    } catch (const RunError&) {
        // Gone or unreadable since the list was filled.
        txtFileLEN.setCaption("");
        ReturnFocus = 0;
        ShowErrMessage("Unable to Open File");
        return;
    }
    txtFileLEN.setCaption(numText(FileLength));
    ViewLength = FileLength;
    cmdOPEN.setEnabled(true);
    cmdOPEN.setDefault(true);
}

void frmBYSCMAIN::lbTypeFILE_Click() {
    SetTypeFile();
}

void frmBYSCMAIN::lbTypeFILE_Change() {
    txtPattern.setText(lbTypeFILE.Text());
}

void frmBYSCMAIN::txtPattern_Change() {
    try {
        flbFILE.setPattern(txtPattern.Text());
    } catch (const RunError&) {
        ReturnFocus = 0;
        ShowErrMessage("Bad File Pattern");
    }
}

// ---- the page view ----

void frmBYSCMAIN::OpenViewFile() {
    if (!FileIsOpen) {
        FullPath = joined(CurPath, CurFileName);
        try {
            closeFile(1);
            openFile(FullPath, OpenMode::Binary, 1, Access::Read);
        } catch (const RunError&) {
            closeFile(1);
            ReturnFocus = 0;
            ShowErrMessage("Unable to Open File");
            return;
        }
    }
    ViewLength = std::clamp(ViewLength, 0LL, MaxViewLength);
    FileIsOpen = true;
    ViewOffset = 0;
}

void frmBYSCMAIN::ShowFilePage() {
    bool opened = false;
    if (!FileIsOpen) {
        OpenViewFile();
        if (!FileIsOpen) {
            cmdPGDN.setDefault(true);
            return;
        }
        opened = true;
        stackFrame(frameFILEVIEW, 1);
        frameLOCATE.setVisible(false);
        frameFILEVIEW.setVisible(true);
    }
    frameFILEVIEW.setEnabled(true);
    for (ListBox* l : {&decLOFST, &chrLINES, &hexLOFST, &hexLINES})
        l->Clear();

    const long long L = ViewLength;
    if (L < ViewOffset + PageBytes) ViewOffset = L % PageBytes ? L - L % PageBytes : L - PageBytes;
    if (ViewOffset < 16) ViewOffset = 0;
    if (ViewOffset % 2) ViewOffset -= 1;

    LineOffset = ViewOffset;
    const long long count = std::clamp(FileLength - LineOffset, 0LL, 1LL * PageBytes);
    std::string bytes;
    try {
        bytes = getBytes(1, LineOffset + 1, static_cast<size_t>(count));
    } catch (const RunError&) {
        bytes.assign(static_cast<size_t>(count), '\0');
    }
    size_t at = 0;
    for (int line = 0; line < PageLines && at < bytes.size(); ++line) {
        decLOFST.AddItem(ZeroFILL(padLeft(numText(LineOffset), 8)));
        hexLOFST.AddItem(ZeroFILL(padLeft(hexDigits(LineOffset), 6)));
        std::string hex, chars;
        for (int k = 0; k < LineBytes && at < bytes.size(); ++k, ++at, ++LineOffset) {
            const unsigned char b = static_cast<unsigned char>(bytes[at]);
            if (k > 0 && k % 4 == 0) hex += ' ';
            hex += Asc2Hex(b);
            chars += shownChar(b);
        }
        hexLINES.AddItem(hex);
        chrLINES.AddItem(chars);
    }

    numOFFSET.setText(padLeft(numText(ViewOffset), 8));
    hexOFFSET.setText(padTo(hexDigits(ViewOffset), 6));
    cmdPGDN.setDefault(true);
    // Enter on the focused VIEW would show the first page again: it pages on instead.
    if (opened && cmdPGDN.focusable()) cmdPGDN.SetFocus();
    if (opened && FileLength > MaxViewLength) {
        ReturnFocus = 0;
        ShowErrMessage("File is larger than 16 MB: only the first 16 MB are shown");
    }
}

void frmBYSCMAIN::cmdTOP_Click() {
    ViewOffset = 0;
    ShowFilePage();
}

void frmBYSCMAIN::cmdPGUP_Click() {
    ViewOffset = std::max(0LL, ViewOffset - PageBytes);
    ShowFilePage();
}

void frmBYSCMAIN::cmdPGDN_Click() {
    const bool fromLine = SelectedLine > 0 && SelectedLine < decLOFST.ListCount();
    if (fromLine)
        ViewOffset = wholeNumber(decLOFST.List(SelectedLine));
    else
        ViewOffset += PageBytes;
    ShowFilePage();
    if (!fromLine) return;
    SelectedLine = 0;
    for (ListBox* l : {&decLOFST, &chrLINES, &hexLOFST, &hexLINES})
        if (l->ListCount() > 0) l->setListIndex(0);
}

void frmBYSCMAIN::cmdBOTTOM_Click() {
    ViewOffset = ViewLength <= PageBytes ? 0 : ViewLength - ViewLength % 16 - 240;
    ShowFilePage();
}

void frmBYSCMAIN::cmdSEEK_Click() {
    ViewOffset = wholeNumber(numOFFSET.Text());
    ShowFilePage();
}

void frmBYSCMAIN::lines_Click(ListBox& clicked) {
    const int i = clicked.ListIndex();
    if (i < 0) return;
    SelectedLine = i;
    // The four lists show one line: the others follow the one clicked.
    for (ListBox* l : {&decLOFST, &chrLINES, &hexLOFST, &hexLINES})
        if (l != &clicked && i < l->ListCount() && l->ListIndex() != i) l->setListIndex(i);
}

// ---- offset entry ----

void frmBYSCMAIN::offsetGotFocus(TextBox& box) {
    if (ReturnFocus == 0) {
        box.setText("");
        (&box == &numOFFSET ? NumKeyText : HexKeyText).clear();
        return;
    }
    // Back after a message about the box: the character before the caret is selected.
    const int caret = box.SelStart() + box.SelLength();
    if (caret > 0) {
        box.setSelStart(caret - 1);
        box.setSelLength(1);
    }
    ReturnFocus = 0;
}

void frmBYSCMAIN::numOFFSET_GotFocus() {
    offsetGotFocus(numOFFSET);
}

void frmBYSCMAIN::numOFFSET_KeyUp(int& KeyCode, int Shift) {
    const std::string text = numOFFSET.Text();
    // Only a changed text is checked: the release of the Tab or of the Enter on RETURN that
    // brought the focus here would show the same message again. An empty box waits.
    if (text == NumKeyText) return;
    NumKeyText = text;
    if (trim(text).empty()) return;
    ReturnFocus = 3;
    if (val(text) > MaxViewLength) {
        ShowErrMessage("Offset must be less than 16,777,216");
    } else if (isDecimalText(text)) {
        ViewOffset = roundHalfEven(val(text));
        hexOFFSET.setText(hexDigits(ViewOffset));
        ReturnFocus = 0;
    } else {
        ShowErrMessage("Only characters 0-9 for Decimal OFFSET");
    }
}

void frmBYSCMAIN::numOFFSET_LostFocus() {
    if (messageShown()) return;
    if (!trim(numOFFSET.Text()).empty() && ViewOffset % 2) ViewOffset -= 1;
    numOFFSET.setText(" " + numText(ViewOffset));
    hexOFFSET.setText(hexDigits(ViewOffset));
}

void frmBYSCMAIN::hexOFFSET_GotFocus() {
    offsetGotFocus(hexOFFSET);
}

void frmBYSCMAIN::hexOFFSET_KeyUp(int& KeyCode, int Shift) {
    if (hexOFFSET.Text() == HexKeyText) return;
    HexKeyText = hexOFFSET.Text();
    const std::string t = trim(HexKeyText);
    if (t.empty()) return;
    if (t.size() < 7) {
        ViewOffset = Hex2Num(t);
        numOFFSET.setText(" " + numText(ViewOffset));
    } else {
        ReturnFocus = 4;
        ShowErrMessage("Hex offset must be less than FFFFFF");
    }
}

void frmBYSCMAIN::hexOFFSET_LostFocus() {
    if (messageShown()) return;
    if (trim(hexOFFSET.Text()).empty()) hexOFFSET.setText(hexDigits(ViewOffset));
}

} // namespace forms
} // namespace kv
