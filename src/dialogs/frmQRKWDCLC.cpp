// The date calculator's design, the difference of two dates, the offsets, the typing in the
// masked date fields and the month calendar.
#include "dialogs/frmQRKWDCLC.h"

#include "base/formbits.h"
#include "base/langtables.h"
#include "base/state.h"
#include "platform/settings.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace kv {

FormRef<forms::frmQRKWDCLC> frmQRKWDCLC;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmDCLC";
constexpr int DesignHeight = 3430, DesignWidth = 5265;

std::string numberText(double v) {
    return numText(static_cast<long long>(std::llround(v)));
}

// A date moved through the engine's work record.
DateRec withWork(const DateRec& d, void (*step)()) {
    WorkDate = d;
    step();
    return WorkDate;
}

bool isSeparator(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return !(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && u < 160;
}

} // namespace

frmQRKWDCLC::frmQRKWDCLC() : Form("frmQRKWDCLC") {
    setCaption("QRKWDCLC - Date Calculator");
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setClientSize(DesignWidth, DesignHeight);

    const int rowH = 300;
    lblFormat.setCaption("Date Format:");
    lblFormat.Move(120, 150, 1140, 255);
    cboDateFormat.Move(1320, 120, 1980, rowH);
    cboDateFormat.setStyle(vbComboDropDownList);
    cmdRETURN.setCaption("Return");
    cmdRETURN.Move(3960, 120, 1140, 360);
    cmdRETURN.setCancel(true);

    auto label = [&](int i, const char* caption, int l, int t, int w) {
        lblField[i].setCaption(caption);
        lblField[i].Move(l, t + 30, w, 255);
    };
    label(0, "Date 1:", 120, 600, 780);
    DataField[0].Move(960, 600, 1800, rowH);
    DataField[2].Move(2880, 600, 840, rowH);
    label(1, "Date 2:", 120, 960, 780);
    DataField[1].Move(960, 960, 1800, rowH);
    DataField[3].Move(2880, 960, 840, rowH);
    for (int i : {2, 3}) {
        DataField[i].setEnabled(false);
        DataField[i].setBorderStyle(0);
        DataField[i].setTabStop(false);
    }
    label(2, "Date Dif:", 120, 1380, 780);
    DataField[10].Move(960, 1380, 300, rowH);
    DataField[10].setMaxLength(1);
    DataField[10].setAlignment(vbCenter);
    // The four rows of the difference: boxes with their labels after them.
    struct Cell {
        int field, left, width, labelIndex;
        const char* label;
        int maxLength;
    };
    const int rows[4] = {1380, 1740, 2100, 2460};
    const Cell cells[] = {
        {11, 1320, 540, 3, "years", 4}, {12, 2520, 360, 4, "months", 2},
        {13, 3600, 480, 5, "days", 3},  {14, 1320, 540, 6, "years", 4},
        {15, 2520, 480, 7, "days", 3},  {16, 1320, 900, 8, "days", 7},
        {17, 1320, 540, 9, "years", 4}, {18, 2520, 360, 10, "weeks", 2},
        {19, 3600, 480, 11, "days", 3},
    };
    for (const Cell& c : cells) {
        const int top = c.field <= 13   ? rows[0]
                        : c.field <= 15 ? rows[1]
                        : c.field == 16 ? rows[2]
                                        : rows[3];
        DataField[c.field].Move(c.left, top, c.width, rowH);
        DataField[c.field].setMaxLength(c.maxLength);
        DataField[c.field].setAlignment(vbRightJustify);
        label(c.labelIndex, c.label, c.left + c.width + 60, top, 720);
    }
    cmdCOMPUTE.setCaption("Compute");
    cmdCOMPUTE.Move(3960, 600, 1140, 360);
    cmdCOMPUTE.setDefault(true);
    cmdCLEAR.setCaption("Clear");
    cmdCLEAR.Move(3960, 1020, 1140, 360);

    frameCalendar1.setCaption("Calendar");
    frameCalendar1.Move(120, 2820, 5020, 540);
    lblCalendar.setContainer(&frameCalendar1);
    lblCalendar.setCaption("Type Calendar:");
    lblCalendar.Move(120, 240, 1200, 255);
    cboCalendarType.setContainer(&frameCalendar1);
    cboCalendarType.Move(1320, 210, 1500, rowH);
    cboCalendarType.setStyle(vbComboDropDownList);
    const char* const show[] = {"Date1", "Date 2"};
    for (int i = 0; i < 2; ++i) {
        cmdSHOW[i].setContainer(&frameCalendar1);
        cmdSHOW[i].setCaption(show[i]);
        cmdSHOW[i].Move(2940 + i * 1020, 195, 960, 315);
    }

    frameCalendar2.Move(120, 3420, 5020, 2400);
    frameCalendar2.setVisible(false);
    const char* const chg[] = {"<", ">", "<", ">"};
    const int chgLeft[] = {120, 3900, 120, 3900}, chgTop[] = {120, 120, 480, 480};
    for (int i = 0; i < 4; ++i) {
        cmdCHG[i].setContainer(&frameCalendar2);
        cmdCHG[i].setCaption(chg[i]);
        cmdCHG[i].Move(chgLeft[i], chgTop[i], 420, 315);
    }
    DataField[20].setContainer(&frameCalendar2);
    DataField[20].Move(660, 120, 3120, 330);
    DataField[20].setEnabled(false);
    DataField[20].setAlignment(vbCenter);
    DataField[20].setFontSize(12);
    cmdHide.setContainer(&frameCalendar2);
    cmdHide.setCaption("Hide");
    cmdHide.Move(4380, 120, 540, 315);
    gridCalendar.setContainer(&frameCalendar2);
    gridCalendar.Move(660, 540, 3120, 1680);

    int tab = 0;
    for (Control* c : std::initializer_list<Control*>{
             &cboDateFormat, &DataField[0], &DataField[1], &DataField[10], &DataField[11],
             &DataField[12], &DataField[13], &DataField[14], &DataField[15], &DataField[16],
             &DataField[17], &DataField[18], &DataField[19], &cmdCOMPUTE, &cmdCLEAR, &cmdRETURN,
             &cboCalendarType, &cmdSHOW[0], &cmdSHOW[1]})
        c->setTabIndex(tab++);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    onResize = [this] { Form_Resize(); };
    cboDateFormat.onClick = [this] { cboDateFormat_Click(); };
    cboCalendarType.onClick = [this] { cboCalendarType_Click(); };
    cmdRETURN.onClick = [] { kv::frmQRKWDCLC.Unload(); };
    cmdCOMPUTE.onClick = [this] { cmdCOMPUTE_Click(); };
    cmdCLEAR.onClick = [this] { cmdCLEAR_Click(); };
    cmdSHOW.onClick = [this](int i) { cmdSHOW_Click(i); };
    cmdHide.onClick = [this] { cmdHide_Click(); };
    cmdCHG.onClick = [this](int i) { cmdCHG_Click(i); };
    gridCalendar.onClick = [this] { gridCalendar_Click(); };
    gridCalendar.onKeyPress = [](int& k) { k = 0; };
    DataField.onGotFocus = [this](int i) { DataField_GotFocus(i); };
    DataField.onLostFocus = [this](int i) { DataField_LostFocus(i); };
    DataField.onKeyPress = [this](int i, int& k) { DataField_KeyPress(i, k); };
}

int frmQRKWDCLC::formatIndex() const {
    return std::max(cboDateFormat.ListIndex(), 0);
}

int frmQRKWDCLC::calendarIndex() const {
    return std::max(cboCalendarType.ListIndex(), 0);
}

void frmQRKWDCLC::Form_Load() {
    // The form that opened the calculator waits for it.
    if (formBitSet("frmQRKWSpse")) {
        if (Form* f = loadedForm("frmQRKWSpse")) f->setEnabled(false);
    } else if (formBitSet("frmQRKWUPDT")) {
        if (Form* f = loadedForm("frmQRKWUPDT")) f->setEnabled(false);
    }
    setFormBit("frmQRKWDCLC", true);
    FormHeight = DesignHeight;
    FormWidth = DesignWidth;
    placeBelowMain(*this, Section, 1435);
    frameCalendar2.setVisible(false);

    InitDates(0, 0);
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char today[40];
    std::snprintf(today, sizeof today, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
    ParseDate(today, 0);
    Dates[0] = Dates[1] = WorkDate;
    {
        FillGuard f(filling_);
        for (const std::string& m : DateMaskTable)
            cboDateFormat.AddItem(m);
        cboCalendarType.AddItem("Gregorian");
        cboCalendarType.AddItem("Julian (OS)");
    }
    ComputeDateDiff();
    cboCalendarType.setListIndex(
        std::clamp(static_cast<int>(GetSettingInt(App, Section, "CalendarType", 0)), 0, 1));
    cboDateFormat.setListIndex(
        std::clamp(static_cast<int>(GetSettingInt(App, Section, "DateFormat", 0)), 0, 6));
    InitDates(calendarIndex(), formatIndex());
    ShowDateField(1);
    ShowDateField(2);
}

void frmQRKWDCLC::Form_Unload(int& Cancel) {
    (void)Cancel;
    setFormBit("frmQRKWDCLC", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    SaveSetting(App, Section, "DateFormat", numText(formatIndex()));
    SaveSetting(App, Section, "CalendarType", numText(calendarIndex()));
    Form* back = nullptr;
    if (formBitSet("frmQRKWSpse"))
        back = loadedForm("frmQRKWSpse");
    else if (formBitSet("frmQRKWUPDT"))
        back = loadedForm("frmQRKWUPDT");
    if (back) back->setEnabled(true);
    if (!back) back = mainWindow();
    if (back && back->Visible() && back->Enabled()) back->SetFocus();
}

void frmQRKWDCLC::Form_Resize() {
    if (WindowState() != vbNormal) return;
    if (ScaleHeight() != FormHeight) setClientSize(FormWidth, FormHeight);
}

void frmQRKWDCLC::setDate(int i, const DateRec& d) {
    Dates[i] = d;
    ShowDateField(i + 1);
    ComputeDateDiff();
}

// ---- formats and calendars ----

void frmQRKWDCLC::cboDateFormat_Click() {
    if (filling_) return;
    InitDates(calendarIndex(), formatIndex());
    // The first three formats are also the family data's format for the rest of the run.
    if (formatIndex() < 3) Config.DateDigit = numText(formatIndex());
    ShowDateField(1);
    ShowDateField(2);
}

void frmQRKWDCLC::cboCalendarType_Click() {
    if (filling_) return;
    InitDates(calendarIndex(), formatIndex());
    for (int i = 0; i < 2; ++i) {
        Dates[i] = withWork(Dates[i], DaysToDate);
        ShowDateField(i + 1);
    }
    ComputeDateDiff();
    if (frameCalendar2.Visible()) {
        CalDate = withWork(CalDate, DaysToDate);
        DrawCalendar();
    }
}

// ---- the dates and their difference ----

void frmQRKWDCLC::ShowDateField(int n) {
    WorkDate = Dates[n - 1];
    DataField[n - 1].setText(FormatDate());
    const int w = std::clamp(Dates[n - 1].Weekday, 1, 7);
    DataField[n + 1].setText(WeekdayNames[static_cast<size_t>(w)]);
    if (n == CalIndex + 1 && frameCalendar2.Visible()) {
        CalDate = Dates[n - 1];
        DrawCalendar();
    }
}

void frmQRKWDCLC::ComputeDateDiff() {
    DiffYears = DiffMonths = DiffDays = DiffWeeks = 0;
    DiffYearDays = DiffTotalDays = DiffWeekDays = 0;
    if (Dates[0].DayNumber <= Dates[1].DayNumber) {
        Early = Dates[0];
        Late = Dates[1];
        DiffSign = 1;
    } else {
        Early = Dates[1];
        Late = Dates[0];
        DiffSign = -1;
    }
    DiffTotalDays = Late.DayNumber - Early.DayNumber;
    DiffDays = Late.Day - Early.Day;
    if (DiffDays < 0) {
        // Borrow the month before the later date's month.
        int month = Late.Month - 1, year = Late.Year;
        if (month < 1) {
            month = 12;
            year -= 1;
        }
        WorkDate = Late;
        WorkDate.Year = year;
        WorkDate.Month = month;
        SetLeap();
        const int c =
            month == 2 ? (WorkDate.Leap ? 29 : 28) : MonthLengths[static_cast<size_t>(month)];
        Late.Month = month;
        Late.Year = year;
        // An earlier day of month beyond that month's length counts from its last day.
        DiffDays = Early.Day <= c ? DiffDays + c : Late.Day;
    }
    DateRec anniversary = Early;
    anniversary.Year = Early.Month > Late.Month ? Late.Year - 1 : Late.Year;
    DiffYears = anniversary.Year - Early.Year;
    DiffMonths = Late.Month - Early.Month;
    if (DiffMonths < 0) DiffMonths += 12;
    WorkDate = anniversary;
    WorkDate.Century = WorkDate.Year / 100;
    WorkDate.YearInCentury = WorkDate.Year % 100;
    SetLeap();
    NormalizeDate();
    DateToDays();
    // The later date as it stood, not with its borrowed month.
    const DateRec later = DiffSign > 0 ? Dates[1] : Dates[0];
    DiffYearDays = later.DayNumber - WorkDate.DayNumber;
    DiffWeeks = static_cast<int>(DiffYearDays) / 7;
    DiffWeekDays = DiffYearDays - 7.0 * DiffWeeks;
    ShowDateDiff();
}

void frmQRKWDCLC::ShowDateDiff() {
    FillGuard f(filling_);
    DataField[10].setText(DiffSign < 0 ? "-" : "+");
    for (int i : {11, 14, 17})
        DataField[i].setText(numText(DiffYears));
    DataField[12].setText(numText(DiffMonths));
    DataField[13].setText(numText(DiffDays));
    DataField[15].setText(numberText(DiffYearDays));
    DataField[16].setText(numberText(DiffTotalDays));
    DataField[18].setText(numText(DiffWeeks));
    DataField[19].setText(numberText(DiffWeekDays));
}

void frmQRKWDCLC::AddDateOffset(int mode) {
    DateRec& w = WorkDate;
    w = Dates[0];
    const bool forward = DiffSign > 0;
    auto years = [&](int delta) {
        w.Year = std::max(w.Year + delta, 1);
        w.Century = w.Year / 100;
        w.YearInCentury = w.Year % 100;
    };
    auto byYearDays = [&] {
        if (forward) {
            years(DiffYears);
            NormalizeDate();
            DateToDays();
            w.DayOfYear += static_cast<int>(DiffYearDays);
            YearDayToMonthDay();
        } else {
            w.DayNumber -= DiffYearDays;
            DaysToDate();
            years(-DiffYears);
            NormalizeDate();
        }
    };
    switch (mode) {
    case 1:
        if (forward) {
            int month = w.Month + DiffMonths;
            years(DiffYears + (month - 1) / 12);
            w.Month = (month - 1) % 12 + 1;
            SetLeap();
            const int len =
                w.Month == 2 ? (w.Leap ? 29 : 28) : MonthLengths[static_cast<size_t>(w.Month)];
            w.Day = std::min(w.Day, len);
            NormalizeDate();
            DateToDays();
            w.DayNumber += DiffDays;
            DaysToDate();
        } else {
            w.DayNumber -= DiffDays;
            DaysToDate();
            int month = w.Month - DiffMonths, borrow = 0;
            while (month < 1) {
                month += 12;
                ++borrow;
            }
            w.Month = month;
            years(-(DiffYears + borrow));
            NormalizeDate();
        }
        break;
    case 2:
        byYearDays();
        break;
    case 3:
        w.DayNumber += DiffSign * DiffTotalDays;
        if (w.DayNumber < MinDayNumber) w.DayNumber = MinDayNumber;
        DaysToDate();
        break;
    default:
        DiffYearDays = 7.0 * DiffWeeks + DiffWeekDays;
        byYearDays();
        break;
    }
    DateToDays();
    if (w.DayNumber > MaxDayNumber) {
        w.DayNumber = MaxDayNumber;
        DaysToDate();
    }
    Dates[1] = w;
    ShowDateField(2);
    ComputeDateDiff();
}

// ---- fields and buttons ----

void frmQRKWDCLC::readDate(int index) {
    std::string text = DataField[index].Text();
    if (formatIndex() == 6) {
        double n = val(text);
        if (n < MinDayNumber) n = MinDayNumber;
        if (n > MaxDayNumber) n = MaxDayNumber;
        text = numberText(n);
    }
    ParseDate(text, formatIndex());
    Dates[index] = WorkDate;
}

void frmQRKWDCLC::readDiffField(int index) {
    const double v = val(DataField[index].Text());
    const int whole = static_cast<int>(v);
    switch (index) {
    case 11:
    case 14:
    case 17:
        DiffYears = whole;
        break;
    case 12:
        DiffMonths = whole;
        break;
    case 13:
        DiffDays = whole;
        break;
    case 15:
        DiffYearDays = v;
        break;
    case 16:
        DiffTotalDays = v;
        break;
    case 18:
        DiffWeeks = whole;
        break;
    case 19:
        DiffWeekDays = v;
        break;
    default:
        break;
    }
}

void frmQRKWDCLC::cmdCOMPUTE_Click() {
    const int field = CurField;
    if (field == 0 || field == 1) {
        readDate(field);
        ShowDateField(field + 1);
        ComputeDateDiff();
    } else if (field == 10) {
        AddDateOffset(OffsetMode == 0 ? 1 : OffsetMode);
    } else if (field >= 11 && field <= 19) {
        readDiffField(field);
        OffsetMode = field <= 13 ? 1 : field <= 15 ? 2 : field == 16 ? 3 : 4;
        AddDateOffset(OffsetMode);
    }
    if (DataField.has(field)) {
        DataField[field].SetFocus();
        DataField_GotFocus(field);
    }
}

void frmQRKWDCLC::cmdCLEAR_Click() {
    FillGuard f(filling_);
    for (int i = 11; i <= 19; ++i)
        DataField[i].setText("");
}

void frmQRKWDCLC::DataField_GotFocus(int Index) {
    TextBox& t = DataField[Index];
    t.setSelStart(0);
    if ((Index == 0 || Index == 1) && formatIndex() <= 5) {
        t.setSelLength(1);
        DateText = t.Text();
    } else {
        t.setSelLength(static_cast<int>(t.Text().size()));
    }
    CurField = Index;
}

void frmQRKWDCLC::DataField_LostFocus(int Index) {
    if (filling_) return;
    if (Index == 0 || Index == 1)
        readDate(Index);
    else if (Index >= 11 && Index <= 19)
        readDiffField(Index);
}

void frmQRKWDCLC::DataField_KeyPress(int Index, int& KeyAscii) {
    TextBox& t = DataField[Index];
    const int caret = t.SelStart();
    if (KeyAscii == 8) {
        if (caret > 0) t.setSelStart(caret - 1);
        t.setSelLength(0);
        KeyAscii = 0;
        return;
    }
    if (Index == 10) {
        const bool minus = KeyAscii == '-';
        DiffSign = minus ? -1 : 1;
        t.setText(minus ? "-" : "+");
        KeyAscii = 0;
        return;
    }
    if (Index >= 11 && Index <= 19) {
        if (KeyAscii < '0' || KeyAscii > '9') KeyAscii = 0;
        return;
    }
    if (Index != 0 && Index != 1) return;
    if (formatIndex() == 6) {
        if (KeyAscii < '0' || KeyAscii > '9') KeyAscii = 0;
        return;
    }
    // Formats 0 to 5: typing overwrites within the mask.
    const int key = KeyAscii;
    KeyAscii = 0;
    std::string text = t.Text();
    if (text.size() < DateMask.size()) text = DateText;
    if (caret >= static_cast<int>(DateMask.size())) return;
    char c = static_cast<char>(key);
    int at = caret;
    auto moveOn = [&](int from) {
        int p = from;
        while (p < static_cast<int>(DateMask.size()) &&
               isSeparator(DateMask[static_cast<size_t>(p)]))
            ++p;
        t.setText(text);
        t.setSelStart(std::min(p, static_cast<int>(text.size())));
        t.setSelLength(p < static_cast<int>(text.size()) ? 1 : 0);
    };
    if (c == ' ') {
        moveOn(at + 1);
        return;
    }
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < '0' || (u > '9' && u < 'A') || (u > 'Z' && u < 'a') || (u >= 123 && u <= 159)) return;
    const bool monthLetters = DateMask[static_cast<size_t>(at)] == 'M' && MonthNamePos != 0;
    if (monthLetters ? !(c >= 'A' && c <= 'Z') : !(c >= '0' && c <= '9')) return;
    text[static_cast<size_t>(at)] = c;
    if (monthLetters) {
        const int start = MonthNamePos - 1;
        const std::string typed =
            text.substr(static_cast<size_t>(start), static_cast<size_t>(at - start + 1));
        int month = 0;
        for (int m = 1; m <= 12 && !month; ++m)
            if (MonthAbbrevs[static_cast<size_t>(m)].compare(0, typed.size(), typed) == 0)
                month = m;
        if (!month) return;
        text.replace(static_cast<size_t>(start), 3,
                     padTo(MonthAbbrevs[static_cast<size_t>(month)], 3));
    }
    DateText = text;
    moveOn(at + 1);
}

// ---- the calendar ----

void frmQRKWDCLC::cmdSHOW_Click(int Index) {
    CalIndex = Index;
    CalDate = Dates[Index];
    frameCalendar2.setVisible(true);
    DrawCalendar();
}

void frmQRKWDCLC::cmdHide_Click() {
    frameCalendar2.setVisible(false);
    FormHeight = DesignHeight;
    setClientSize(FormWidth, FormHeight);
}

void frmQRKWDCLC::cmdCHG_Click(int Index) {
    DateRec& w = WorkDate;
    w = CalDate;
    switch (Index) {
    case 0:
        if (w.Month > 1) {
            w.Month -= 1;
        } else if (w.Year > 1) {
            w.Month = 12;
            w.Year -= 1;
        }
        break;
    case 1:
        if (w.Month < 12) {
            w.Month += 1;
        } else if (w.Year < 9999) {
            w.Month = 1;
            w.Year += 1;
        }
        break;
    case 2:
        w.Year = std::max(w.Year - 1, 1);
        break;
    default:
        w.Year = std::min(w.Year + 1, 9999);
        break;
    }
    w.Century = w.Year / 100;
    w.YearInCentury = w.Year % 100;
    SetLeap();
    const int len = w.Month == 2 ? (w.Leap ? 29 : 28) : MonthLengths[static_cast<size_t>(w.Month)];
    w.Day = std::min(w.Day, len);
    NormalizeDate();
    DateToDays();
    CalDate = w;
    DrawCalendar();
}

void frmQRKWDCLC::gridCalendar_Click() {
    const int r = gridCalendar.Row(), c = gridCalendar.Col();
    if (r < 1) return;
    const int day = static_cast<int>(val(gridCalendar.TextMatrix(r, c)));
    if (day < 1) return;
    WorkDate = CalDate;
    WorkDate.Day = day;
    NormalizeDate();
    DateToDays();
    CalDate = WorkDate;
    Dates[CalIndex] = CalDate;
    ShowDateField(CalIndex + 1);
    ComputeDateDiff();
}

void frmQRKWDCLC::DrawCalendar() {
    if (!frameCalendar2.Visible()) return;
    WorkDate = CalDate;
    SetLeap();
    const int month = std::clamp(CalDate.Month, 1, 12);
    const int L = month == 2 ? (WorkDate.Leap ? 29 : 28) : MonthLengths[static_cast<size_t>(month)];
    const std::string name = static_cast<size_t>(month + 1) < MonthNames.size()
                                 ? mid(MonthNames[static_cast<size_t>(month + 1)], 3)
                                 : MonthAbbrevs[static_cast<size_t>(month)];
    DataField[20].setText(rtrim(name) + " " + right("000" + numText(CalDate.Year), 4));
    // Weekday of the first and of the last day (0 Sunday).
    WorkDate = CalDate;
    WorkDate.Day = 1;
    NormalizeDate();
    DateToDays();
    const int first = WorkDate.Weekday - 1;
    WorkDate.Day = L;
    NormalizeDate();
    DateToDays();
    const int last = WorkDate.Weekday - 1;
    const int rows = (L - last + 5) / 7 + 2;
    gridCalendar.setCols(7);
    gridCalendar.setRows(rows);
    gridCalendar.setFixedRows(1);
    gridCalendar.setFixedCols(0);
    gridCalendar.setLeftCol(0);
    gridCalendar.setTopRow(1);
    for (int col = 0; col < 7; ++col) {
        gridCalendar.setColWidth(col, 440);
        gridCalendar.setColAlignment(col, vbCenter);
        gridCalendar.setFixedAlignment(col, vbCenter);
        gridCalendar.setTextMatrix(0, col, left(WeekdayNames[static_cast<size_t>(col + 1)], 1));
        for (int r = 1; r < rows; ++r)
            gridCalendar.setTextMatrix(r, col, "");
    }
    int r = 1, col = first;
    for (int d = 1; d <= L; ++d) {
        gridCalendar.setTextMatrix(r, col, numText(d));
        if (++col == 7) {
            col = 0;
            ++r;
        }
    }
    const int gridH = gridCalendar.RowHeight(0) * rows;
    gridCalendar.setHeight(gridH);
    frameCalendar2.setHeight(720 + gridH);
    FormHeight = frameCalendar2.Top() + frameCalendar2.Height() + 600;
    setClientSize(FormWidth, FormHeight);
    WorkDate = CalDate;
    DateToDays();
    const int weekday = WorkDate.Weekday;
    gridCalendar.setCol(weekday - 1);
    gridCalendar.setRow((CalDate.Day + 7 - weekday - 1) / 7 + 1);
    if (gridCalendar.Visible() && Visible()) gridCalendar.SetFocus();
}

} // namespace forms
} // namespace kv
