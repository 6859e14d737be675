/*
 * The search window over bookings builds its controls, keeps the period in a PeriodPair and the
 * kinds and period as text in hidden boxes, and hands these criteria to a SearchFill that reads on
 * its own thread. Each change of keyword, kind or period goes through Reload, which starts a fill
 * in place of any fill not yet delivered. The outcome comes back to showRows on this window's
 * thread, which replaces the list's rows only when they differ from those shown. Opening a
 * selected booking reads it again from the bookingfile and sets the planner's current day, group
 * and type, and in one path also its item and week start. It then opens the booking for edit, or
 * in the info form when the user may not edit bookings of its account.
 */
#include "reports/searchform.h"

#include "reports/hiddenbox.h"
#include "reports/listselection.h"
#include "reports/searchinfoform.h"

#include "core/bookingeditor.h"
#include "core/commands.h"
#include "core/extrafunktioner.h"
#include "core/generalen.h"
#include "core/plannerview.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/listparts.h"
#include "platform/controls/periodpair.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Generalen;
using Extrafunktioner::DateToDayNumber;
using Extrafunktioner::DayNumberToDate;

namespace {

// The booking tool bar's Search: modeless, no owner.
const Commands::Registrar registrar([] {
    // Its action shows the Searchform that Forms::get gives, from whichever planner view invoked
    // the command.
    Commands::add({.surface = Commands::BookingBar, .id = 14, .group = 2, .order = 10,
                   .tip = "Search", .picture = "search",
                   .action = [](PlannerView &) { Forms::get<Searchform>()->Show(); }});
});

using ReportForms::hiddenBox;

// The period's length after today: activation and Reset set day 45000 to 45000..45183.
constexpr int HalfYear = 183;

} // namespace

Searchform::Searchform()
{
    setObjectName("Searchform");
    setWindowTitle("Vantix  -  Search  Bookings");

    SSB = new QLineEdit(this);
    SSB->setObjectName("SSB");
    startdate = new DatePicker(this);
    startdate->setObjectName("startdate");
    slutdate = new DatePicker(this);
    slutdate->setObjectName("slutdate");
    Sort = new QGroupBox(this);
    Sort->setObjectName("Sort");
    optall = new QRadioButton("All", Sort);
    optall->setObjectName("optall");
    Optdom = new QRadioButton("Domestic", Sort);
    Optdom->setObjectName("Optdom");
    Optadd = new QRadioButton("Add-On", Sort);
    Optadd->setObjectName("Optadd");
    OptSA = new QRadioButton("Stand-Alone", Sort);
    OptSA->setObjectName("OptSA");
    optall->setChecked(true);
    Reset = new QPushButton("Reset !", this);
    Reset->setObjectName("Reset");
    Info = new QPushButton("Open Info", this);
    Info->setObjectName("Info");
    Close = new QPushButton("Exit", this);
    Close->setObjectName("Close");
    D = new QLabel("Doubleclick to access booking details", this);
    D->setObjectName("D");
    SList = new ListGrid(this);
    SList->setObjectName("SList");
    SList->setMinimumSize(680, 360);   // the six columns side by side
    // The rows change at every keystroke, between none and a list longer than the window: a
    // scroll bar that came and went would lay out and paint the list several times over.
    SList->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The hidden boxes hold the filter state as text: criteria() reads the three kinds back with
    // toInt, and showPeriod writes the period's day numbers into startd and slutd.
    gart1 = hiddenBox(this, "gart1");
    gart2 = hiddenBox(this, "gart2");
    gart3 = hiddenBox(this, "gart3");
    startd = hiddenBox(this, "startd");
    slutd = hiddenBox(this, "slutd");

    auto *keywordLabel = new QLabel("Keyword or bookingnumber", this);
    keywordLabel->setBuddy(SSB);
    auto *fromLabel = new QLabel("From", this);
    fromLabel->setBuddy(startdate);
    auto *toLabel = new QLabel("To", this);
    toLabel->setBuddy(slutdate);
    auto *criteria = new QGridLayout;
    criteria->addWidget(keywordLabel, 0, 0);
    criteria->addWidget(SSB, 0, 1, 1, 3);
    criteria->addWidget(fromLabel, 1, 0);
    criteria->addWidget(startdate, 1, 1);
    criteria->addWidget(toLabel, 1, 2);
    criteria->addWidget(slutdate, 1, 3);
    criteria->setColumnStretch(1, 1);
    criteria->setColumnStretch(3, 1);
    auto *kinds = new QHBoxLayout(Sort);
    for (QRadioButton *b : {optall, Optdom, Optadd, OptSA})
        kinds->addWidget(b);
    auto *head = new QHBoxLayout;
    head->addLayout(criteria, 1);
    head->addWidget(Sort);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(D);
    buttons->addStretch();
    buttons->addWidget(Reset);
    buttons->addWidget(Info);
    buttons->addWidget(Close);
    auto *top = new QVBoxLayout(this);
    top->addLayout(head);
    top->addWidget(SList, 1);
    top->addLayout(buttons);

    // PeriodPair ties the two pickers together; on periodChecked the boxes are brought up to date
    // first, then the list is refilled.
    m_period = new PeriodPair(startdate, slutdate, this);
    connect(m_period, &PeriodPair::periodChecked, this, [this] {
        showPeriod();
        Reload();
    });
    connect(SSB, &QLineEdit::textChanged, this, &Searchform::SSB_Change);
    for (QRadioButton *b : {optall, Optdom, Optadd, OptSA})
        connect(b, &QRadioButton::clicked, this, &Searchform::Sort_Click);
    connect(Reset, &QPushButton::clicked, this, &Searchform::Reset_Click);
    connect(Info, &QPushButton::clicked, this, &Searchform::Info_Click);
    connect(Close, &QPushButton::clicked, this, &Searchform::Close_Click);
    connect(SList, &ListGrid::DblClick, this, &Searchform::SList_DblClick);
    // The first handler presses the focused button; the second closes the form as Exit does.
    setDialogKeys([this] { pressFocusedButton(); }, [this] { Close_Click(); });
    // The handler runs on this window's thread and receives only the newest fill's outcome.
    m_fill = std::make_unique<SearchFill>(
        [this](const SearchFill::Outcome &outcome) { showRows(outcome); });
    // An unloaded form shows nothing more; it is destroyed when the event loop comes to it.
    connect(this, &Form::unloaded, this, [this] { m_fill->cancel(); });
}

// Every activation sets the period and kinds back to a half year of kinds 1, 2 and 3, rebuilds the
// columns, and clears the rows so FillSearchList always starts a fill.
void Searchform::Form_Activate()
{
    setPeriodToHalfYear();
    startdate->setDateFormat(gDateFormat);
    slutdate->setDateFormat(gDateFormat);
    gart1->setText("1");
    gart2->setText("2");
    gart3->setText("3");
    SList->ClearRows();
    SList->ClearColumns();
    SetupSearchColumns();
    FillSearchList();
}

void Searchform::setPeriodToHalfYear()
{
    // The period starts today; showPeriod copies it into startd and slutd.
    const int32_t today = DateToDayNumber(System::today());
    m_period->setPeriod(today, today + HalfYear);
    showPeriod();
}

void Searchform::showPeriod()
{
    startd->setText(QString::number(m_period->from()));
    slutd->setText(QString::number(m_period->to()));
}

void Searchform::Reload()
{
    // During Reset_Click, SSB->clear() and the new period each signal a Reload; these calls end
    // here.
    if (m_resetting)
        return;
    // Fast typing starts one fill per keystroke, but each start supersedes the last, so only the
    // last keyword's rows are shown.
    m_fill->start(criteria());
}

void Searchform::startdate_DateChange() { m_period->startChanged(); }

void Searchform::slutdate_DateChange() { m_period->endChanged(); }

void Searchform::setKinds(int g1, int g2, int g3)
{
    gart1->setText(QString::number(g1));
    gart2->setText(QString::number(g2));
    gart3->setText(QString::number(g3));
}

void Searchform::Sort_Click()
{
    // Each radio button sets three accepted kinds: Domestic gives 1, 1, 1, so only kind 1 is
    // accepted; All gives 1, 2, 3.
    if (Optdom->isChecked())
        setKinds(1, 1, 1);
    else if (Optadd->isChecked())
        setKinds(2, 2, 2);
    else if (OptSA->isChecked())
        setKinds(3, 3, 3);
    else
        setKinds(1, 2, 3);
    Reload();
}

void Searchform::Reset_Click()
{
    // One refill for the whole reset rather than one per cleared criterion.
    m_resetting = true;
    optall->setChecked(true);
    setKinds(1, 2, 3);
    SSB->clear();
    setPeriodToHalfYear();
    m_resetting = false;
    Reload();
}

void Searchform::SetupSearchColumns()
{
    ListParts::addTextColumns(*SList, {{"Date", 60},
                                       {"Resource", 120},
                                       {"Booking", 100},
                                       {"From", 40},
                                       {"To", 40},
                                       {"Account", 100}});
}

// Stops the fill that runs, if any, and waits for its thread to end.
Searchform::~Searchform() = default;

void Searchform::FillSearchList()
{
    // An existing list is kept as it is; Form_Activate clears the rows first, so it fills on every
    // activation.
    if (SList->RowCount() > 0)
        return;
    m_fill->start(criteria());
}

SearchFill::Criteria Searchform::criteria() const
{
    SearchFill::Criteria c;
    c.path = gDatabasePath;
    c.keyword = SSB->text();
    // Text that is not a number gives 0.
    c.kinds = {gart1->text().toInt(), gart2->text().toInt(), gart3->text().toInt()};
    c.from = m_period->from();
    c.to = m_period->to();
    c.dateFormat = gDateFormat;
    return c;
}

void Searchform::showRows(const SearchFill::Outcome &outcome)
{
    // The path the outcome was read from is compared with the current bookingfile; on a mismatch
    // the rows are dropped and a fill of the current file starts.
    if (outcome.criteria.path != gDatabasePath) {
        // Another bookingfile was chosen while the fill read the one before.
        m_fill->start(criteria());
        return;
    }
    // On failure the shown rows and keys are emptied, so the next outcome always refills.
    // listFilled is emitted before the DbError is thrown, because the throw leaves the method.
    if (outcome.error) {
        SList->ClearRows();
        m_shownRows.clear();
        m_shownKeys.clear();
        emit listFilled();
        throw *outcome.error;
    }
    // Rows that are those shown stay as they are, with the selection and the scroll position.
    if (SList->RowCount() != m_shownKeys.size() || outcome.bookingnrs != m_shownKeys
        || outcome.rows != m_shownRows) {
        SList->ClearRows();
        SList->addRowsCells(outcome.rows, outcome.bookingnrs);
        m_shownRows = outcome.rows;
        m_shownKeys = outcome.bookingnrs;
    }
    emit listFilled();
}

void Searchform::OpenSelectedBooking()
{
    // A negative key means there is no booking to open.
    const int32_t n = ListSelection::selectedKey(*SList);
    if (n < 0)
        return;
    Found b;
    QVariant group, type;
    int32_t day = 0;
    bool found = false;
    {
        // The database and recordset live only in this block and are closed before any planner
        // view or form is touched.
        auto db = Dao::Database::open(gDatabasePath);
        auto rs = db->OpenRecordset(
            "SELECT Bookingnr, Bdato, Kontonr, lokalenr, lokalinr, Overgruppenr FROM bookingS "
            "WHERE Bookingnr = ?",
            Dao::Bindings(QVariantList{n}), Dao::RecordsetType::Snapshot);
        if (!rs->EOF_()) {
            found = true;
            b.bookingnr = n;
            day = int32_t(rs->integer("Bdato"));
            b.account = int32_t(rs->integer("Kontonr"));
            b.item = int32_t(rs->integer("lokalenr"));
            group = rs->Field("Overgruppenr");
            type = rs->Field("lokalinr");
        }
        rs->Close();
        db->Close();
    }
    // The list still showed the booking, so the refill removes it.
    if (!found) {
        // Deleted by another copy of the program after the list was filled.
        ListSelection::reportBookingGone();
        Reload();
        return;
    }
    // gCurrentDay is set before either path, because GotoBookingInCalMdag derives the week start
    // from it.
    gCurrentDay = day;
    // A booking whose item or type is gone keeps the planner on its group and type.
    const bool placeExists = !group.isNull() && !type.isNull();
    // With the group or type missing, gCurrentGroupNo and gCurrentTypeNo keep their values, and
    // the item is not set either.
    if (placeExists) {
        gCurrentGroupNo = int32_t(group.toLongLong());
        gCurrentTypeNo = int32_t(type.toLongLong());
    }
    // Only the second path sets the item and the week start.
    if (gActiveMainForm == 1)
        GotoBookingInCalendar(b);
    else
        GotoBookingInCalMdag(b, placeExists);
}

void Searchform::GotoBookingInCalendar(const Found &b)
{
    // In this path the form is unloaded before the booking opens, whether for edit or for info.
    const bool canEdit = Extrafunktioner::CanEditAccountBookings(b.account);
    if (PlannerView *day = PlannerViews::loaded(Commands::DayView))
        day->ShowCurrentPlace();
    Unload();
    if (canEdit)
        OpenBookingForEdit(b.bookingnr);
    else
        ShowBookingInfo(b.bookingnr);
}

void Searchform::GotoBookingInCalMdag(const Found &b, bool itemExists)
{
    if (itemExists)
        gCurrentItemNo = b.item;
    // The current day goes to a date, to the start of its week, and back to a day number.
    gWeekStartDay = DateToDayNumber(Extrafunktioner::WeekStartDate(DayNumberToDate(gCurrentDay)));
    if (PlannerView *week = PlannerViews::loaded(Commands::WeekView))
        week->ShowCurrentPlace();
    // Here the form stays loaded while the booking is open for edit and is unloaded only before
    // the info form shows.
    if (Extrafunktioner::CanEditAccountBookings(b.account)) {
        OpenBookingForEdit(b.bookingnr);
    } else {
        Unload();
        ShowBookingInfo(b.bookingnr);
    }
}

void Searchform::OpenBookingForEdit(int32_t n) { BookingEditor::open(n); }

// The info form is the one Forms::get gives, shown with this booking.
void Searchform::ShowBookingInfo(int32_t n) { Forms::get<Searchinfoform>()->ShowBooking(n); }
