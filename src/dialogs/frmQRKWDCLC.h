// The date calculator: two dates and their difference in four ways (years, months and days;
// years and days; days; years, weeks and days), or Date 2 computed from Date 1 and an offset,
// with the weekdays, a month calendar, and the seven date formats in either calendar.
#pragma once

#include "base/dates.h"
#include "platform/forms/forms.h"

#include <string>

namespace kv {
namespace forms {

class frmQRKWDCLC : public Form {
  public:
    frmQRKWDCLC();

    // Shown for the tests and the calendar: Date 1 (0) or Date 2 (1).
    const DateRec& date(int i) const { return Dates[i]; }
    void setDate(int i, const DateRec& d);

    ComboBox cboDateFormat{*this, "cboDateFormat"};
    Label lblFormat{*this, "lblFormat"};
    CommandButton cmdRETURN{*this, "cmdRETURN"};
    ControlArray<TextBox> DataField{
        *this, "DataField", {0, 1, 2, 3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}};
    ControlArray<Label> lblField{*this, "lblField", 16};
    CommandButton cmdCOMPUTE{*this, "cmdCOMPUTE"};
    CommandButton cmdCLEAR{*this, "cmdCLEAR"};
    Frame frameCalendar1{*this, "frameCalendar1"};
    Label lblCalendar{*this, "lblCalendar"};
    ComboBox cboCalendarType{*this, "cboCalendarType"};
    ControlArray<CommandButton> cmdSHOW{*this, "cmdSHOW", 2};
    Frame frameCalendar2{*this, "frameCalendar2"};
    ControlArray<CommandButton> cmdCHG{*this, "cmdCHG", 4};
    CommandButton cmdHide{*this, "cmdHide"};
    Grid gridCalendar{*this, "gridCalendar"};

  private:
    void Form_Load();
    void Form_Unload(int& Cancel);
    void Form_Resize();
    void cboDateFormat_Click();
    void cboCalendarType_Click();
    void cmdCOMPUTE_Click();
    void cmdCLEAR_Click();
    void cmdSHOW_Click(int Index);
    void cmdHide_Click();
    void cmdCHG_Click(int Index);
    void gridCalendar_Click();
    void DataField_GotFocus(int Index);
    void DataField_LostFocus(int Index);
    void DataField_KeyPress(int Index, int& KeyAscii);

    void ShowDateField(int n);
    void ComputeDateDiff();
    void ShowDateDiff();
    void AddDateOffset(int mode);
    void DrawCalendar();
    void readDate(int index);
    void readDiffField(int index);
    int formatIndex() const;
    int calendarIndex() const;

    DateRec Dates[2];
    DateRec Early, Late, CalDate;
    int DiffSign = 1;
    int DiffYears = 0, DiffMonths = 0, DiffDays = 0, DiffWeeks = 0;
    double DiffYearDays = 0, DiffTotalDays = 0, DiffWeekDays = 0;
    int OffsetMode = 0, CurField = 0, CalIndex = 0;
    int FormHeight = 3430, FormWidth = 5265;
    int filling_ = 0;
};

} // namespace forms

extern FormRef<forms::frmQRKWDCLC> frmQRKWDCLC;

} // namespace kv
