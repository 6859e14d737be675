#pragma once

#include "platform/controls/form.h"
#include "reports/searchfill.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class DatePicker;
class ListGrid;
class PeriodPair;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The search over bookings: the bookings of a period and of chosen resource kinds whose
// number, title or account name hold a keyword, refilled as the keyword is typed. A found
// booking moves the planner to its place and opens in the booking form, or in the read-only
// view for a user who may not edit bookings of its account. The list is filled off the
// window's thread (SearchFill): it shows its rows until those of the newest fill come.
class Searchform final : public Form
{
    Q_OBJECT
public:
    Searchform();
    ~Searchform() override;

    // Every activation starts again on the next half year of every kind.
    void Form_Activate() override;

    // Fills the list again: its rows make way for the new ones when they come.
    void Reload();
    // A fill was started whose rows have not come yet.
    bool filling() const { return m_fill->running(); }

    void SSB_Change() { Reload(); }
    void startdate_DateChange();
    void slutdate_DateChange();
    void Sort_Click();
    void Reset_Click();
    void Info_Click() { OpenSelectedBooking(); }
    void SList_DblClick() { OpenSelectedBooking(); }
    void Close_Click() { Unload(); }

    void SetupSearchColumns();
    void FillSearchList();
    void OpenSelectedBooking();

    QLineEdit *SSB = nullptr;
    DatePicker *startdate = nullptr;
    DatePicker *slutdate = nullptr;
    QGroupBox *Sort = nullptr;
    QRadioButton *optall = nullptr;
    QRadioButton *Optdom = nullptr;
    QRadioButton *Optadd = nullptr;
    QRadioButton *OptSA = nullptr;
    QPushButton *Reset = nullptr;
    QPushButton *Info = nullptr;
    QPushButton *Close = nullptr;
    QLabel *D = nullptr;
    ListGrid *SList = nullptr;
    // The filter state.
    QLineEdit *gart1 = nullptr;
    QLineEdit *gart2 = nullptr;
    QLineEdit *gart3 = nullptr;
    QLineEdit *startd = nullptr;
    QLineEdit *slutd = nullptr;

signals:
    // The list shows the rows of the newest fill (none when it failed).
    void listFilled();

private:
    struct Found
    {
        int32_t bookingnr = 0;
        int32_t account = 0;
        int32_t item = 0;
    };
    void GotoBookingInCalendar(const Found &b);
    void GotoBookingInCalMdag(const Found &b, bool itemExists);
    void OpenBookingForEdit(int32_t n);
    void ShowBookingInfo(int32_t n);
    void setKinds(int g1, int g2, int g3);
    void setPeriodToHalfYear();
    void showPeriod();
    SearchFill::Criteria criteria() const;
    void showRows(const SearchFill::Outcome &outcome);

    PeriodPair *m_period = nullptr;
    bool m_resetting = false;
    std::unique_ptr<SearchFill> m_fill;
    // The rows the list shows, as the fill gave them.
    QList<QStringList> m_shownRows;
    QList<int> m_shownKeys;
};
