/*
 * The day view form. It shows one day's bookings for the resource items of one resource type. A
 * month picker and two database-bound lists (groups from Data1, types from Data2) choose what is
 * shown, and every menu, tool bar and item-menu command goes through Commands::run. The shared
 * Generalen globals gCurrentDay, gCurrentGroupNo and gCurrentTypeNo hold the view's place: the
 * pickers update them, and RefreshDayView then rebuilds the grid from them. Opening the week view
 * sets gCurrentItemNo and gWeekStartDay for that form and unloads this one.
 */
#include "planner/calendar.h"

#include "bookings/bookingform.h"
#include "core/extrafunktioner.h"
#include "core/format.h"
#include "core/commands.h"
#include "core/generalen.h"
#include "core/start.h"
#include "planner/calmdag.h"
#include "planner/clipboard.h"
#include "planner/gridedit.h"
#include "planner/plannerbars.h"
#include "planner/plannercommands.h"
#include "planner/plannerdata.h"
#include "planner/plannerlook.h"
#include "planner/scheduleprint.h"
#include "planner/shownbookings.h"
#include "platform/controls/dblist.h"
#include "platform/controls/dropmenu.h"
#include "platform/controls/filepicker.h"
#include "platform/controls/monthpicker.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/pictures.h"
#include "platform/controls/plannergrid.h"
#include "platform/controls/toolbar.h"
#include "platform/system.h"
#include "reports/searchinfoform.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Generalen;
using namespace Extrafunktioner;

namespace {

// Treats a null value and text of only spaces alike, so an empty list selection counts as no pick.
bool isEmptyValue(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// A whole number kept in a list, or nothing.
bool wholeNumber(const QVariant &v, int32_t &out)
{
    // The value must also fit int32_t: "3000000000" parses as a qlonglong but is refused. On
    // refusal, out keeps its old value.
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n < INT32_MIN || n > INT32_MAX)
        return false;
    out = static_cast<int32_t>(n);
    return true;
}

// The day view is the program's main window: a successful login shows it.
const bool followsLogin = [] {
    // Registered when this file's statics are initialised. After a login, Forms::get returns the
    // day view, and Show then puts it on screen.
    start::setAfterLogin([] { Forms::get<Calendar>()->Show(); });
    return true;
}();

} // namespace

Calendar::Calendar()
{
    setWindowTitle("Vantix - Dayview");
    setObjectName("Calendar");

    ctToolBar1 = new ToolBar(ToolBar::MenuBar, this);
    ctToolBar1->setObjectName("ctToolBar1");
    PlannerBars::fillMainMenu(*ctToolBar1, Commands::DayView);
    ctToolBar2 = new ToolBar(ToolBar::Buttons, this);
    ctToolBar2->setObjectName("ctToolBar2");
    PlannerBars::fillBookingBar(*ctToolBar2, Commands::DayView);
    connect(ctToolBar1, &ToolBar::ButtonClick, this, &Calendar::ctToolBar1_ButtonClick);
    connect(ctToolBar2, &ToolBar::ButtonClick, this, &Calendar::ctToolBar2_ButtonClick);

    saks = new QLabel(this);
    saks->setObjectName("saks");
    saks->setPixmap(Pictures::picture("cut").pixmap(24, 24));
    saks->setToolTip("A booking is on the clipboard");
    CUser = PlannerLook::textBox(this, "CUser");
    CUser->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlannerLook::fitWidth(CUser, QString(28, QLatin1Char('n')));
    CUser->setToolTip("Logged in");
    slettenr = PlannerLook::textBox(this, "slettenr");
    slettenr->hide();

    aktueldato = new MonthPicker(this);
    aktueldato->setObjectName("aktueldato");
    Today = new QPushButton("Today", this);
    Today->setObjectName("Today");
    aktuelovergruppe = new DBList(DBList::ListStyle, this);
    aktuelovergruppe->setObjectName("aktuelovergruppe");
    // The lists keep pointers to the member data controls. The destructor relies on this.
    aktuelovergruppe->setRowSource(&Data1);
    aktuelovergruppe->setListField("OverGruppenavn");
    aktuelovergruppe->setBoundColumn("overgruppenr");
    aktuelgruppe = new DBList(DBList::ListStyle, this);
    aktuelgruppe->setObjectName("aktuelgruppe");
    aktuelgruppe->setRowSource(&Data2);
    aktuelgruppe->setListField("Lokalitetsnavn");
    aktuelgruppe->setBoundColumn("Lokalitetsnr");
    // Only the record sources are set here. The database path and the first Refresh follow in
    // Form_Load.
    Data1.setObjectName("Data1");
    Data1.setRecordSource("OvergruppenavneFor");
    Data2.setObjectName("Data2");
    Data2.setRecordSource("lokaliteter");

    grouptype = PlannerLook::textBox(this, "grouptype");
    gdato = PlannerLook::textBox(this, "gdato");
    cc = new PlannerGrid(PlannerGrid::DayGrid, this);
    cc->setObjectName("cc");
    cc->SetHintText("Click start time and type text to make a booking.");

    ctDrop = new DropMenu(this);
    ctDrop->setObjectName("ctDrop");
    connect(ctDrop, &DropMenu::ItemClick, this, &Calendar::ctDrop_ItemClick);
    ctFileOpen = new FilePicker(this);
    ctFileOpen->setObjectName("ctFileOpen");
    ctFilecreate = new FilePicker(this);
    ctFilecreate->setObjectName("ctFilecreate");

    // Side panel: the day and the resource type; the grid takes the rest of the window.
    auto *side = PlannerLook::sidePanel(this);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(10, 10, 10, 10);
    sideLayout->setSpacing(6);
    sideLayout->addWidget(aktueldato);
    sideLayout->addWidget(Today);
    auto *groupLabel = PlannerLook::caption("Resource Group", side);
    groupLabel->setBuddy(aktuelovergruppe);
    sideLayout->addSpacing(6);
    sideLayout->addWidget(groupLabel);
    sideLayout->addWidget(aktuelovergruppe, 1);
    auto *typeLabel = PlannerLook::caption("Resource Type", side);
    typeLabel->setBuddy(aktuelgruppe);
    sideLayout->addWidget(typeLabel);
    sideLayout->addWidget(aktuelgruppe, 2);

    // Above the grid: the shown day, then group and type.
    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(10, 6, 10, 4);
    heading->setSpacing(16);
    PlannerLook::setHeadingFont(gdato);
    PlannerLook::fitWidth(gdato, "00-00-0000");
    PlannerLook::setHeadingFont(grouptype);
    heading->addWidget(gdato);
    heading->addWidget(grouptype, 1);
    auto *main = new QVBoxLayout;
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addLayout(heading);
    main->addWidget(cc, 1);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(side);
    body->addLayout(main, 1);

    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(ctToolBar1);
    top->addWidget(PlannerLook::barRow(this, {ctToolBar2}, saks, CUser));
    top->addWidget(PlannerLook::line(this));
    top->addLayout(body, 1);
    resize(1180, 760);
    // Ctrl+X, Ctrl+C, Ctrl+V and Delete on the grid do what the booking tool bar does.
    PlannerBars::bindBookingKeys(*cc, Commands::DayView,
                                 [this](int id) { ctToolBar2_ButtonClick(id); });
    // F1 opens the help file, as Help on the menu does.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [] { System::showHelp(); });

    connect(aktueldato, &MonthPicker::DateSelected, this, &Calendar::aktueldato_DateSelected);
    connect(Today, &QPushButton::clicked, this, &Calendar::Today_Click);
    connect(aktuelovergruppe, &DBList::Click, this, &Calendar::aktuelovergruppe_Click);
    connect(aktuelgruppe, &DBList::Click, this, &Calendar::aktuelgruppe_Click);
    connect(cc, &PlannerGrid::ItemMenuRequest, this, &Calendar::cc_ItemMenuRequest);
    connect(cc, &PlannerGrid::DblClick, this, &Calendar::cc_DblClick);
    connect(cc, &PlannerGrid::ItemAdded, this, &Calendar::cc_ItemAdded);
    connect(cc, &PlannerGrid::ItemChanged, this, &Calendar::cc_ItemChanged);
    connect(cc, &PlannerGrid::ItemEdited, this, &Calendar::cc_ItemEdited);
    connect(cc, &PlannerGrid::ItemDblClick, this, &Calendar::cc_ItemDblClick);
}

// Members are destroyed after this body but before the base class deletes the child widgets.
// Without these two deletes, the lists would outlive the data controls they point at.
Calendar::~Calendar()
{
    // The lists read their data controls, which are members and go first.
    delete aktuelovergruppe;
    delete aktuelgruppe;
}

// Order matters. The data controls get the path and are refreshed before showCurrentGroupAndType
// searches them. gdato and the picker are set before RefreshDayView draws gCurrentDay. The
// resource manager is offered only after the empty grid is up.
void Calendar::Form_Load()
{
    PlannerBars::fillItemMenu(*ctDrop, Commands::DayView);
    ApplyGridSettings();
    Data1.setDatabaseName(gDatabasePath);
    Data2.setDatabaseName(gDatabasePath);
    Data1.Refresh();
    Data2.Refresh();
    showCurrentGroupAndType();
    aktueldato->SetFirstDayOfWeek(gFirstDay);
    saks->hide();
    // Marks the day view as the active view; the week view sets 2.
    gActiveView = 1;
    CUser->setText(gUserName);
    gdato->setText(DateText(DayNumberToDate(gCurrentDay)));
    aktueldato->SetCurrentDay(gCurrentDay);
    RefreshDayView();
    if (!ResourceItemsExist())
        offerResourceManager();
}

// Hands PlannerData the flag of the last failed refill and a callback that rebuilds this grid. The
// first day of the week is set again because the options may have changed it while another form
// was active.
void Calendar::Form_Activate()
{
    gActiveMainForm = 1;
    PlannerData::refillOnActivation(m_refillFailed, [this] { RefreshDayView(); });
    aktueldato->SetFirstDayOfWeek(gFirstDay);
    // The date box follows a date format changed in the options meanwhile.
    gdato->setText(DateText(DayNumberToDate(gCurrentDay)));
}

void Calendar::offerResourceManager()
{
    // The message lines are joined with CR LF.
    const QString text = QStringList{
        "Currently no Resource Items are created.",
        "Use the Resource Manager to create",
        "Resource Groups",
        "Resource Types",
        "Resource Items",
        "",
        "Open the Resource Hierarchy Section of the Help File to get detailed information.",
        "",
        "Open the Resource Manager now?",
    }.join("\r\n");
    if (MsgBox::show(text, MsgBox::YesNo, "Service Message") == MsgBox::Yes)
        showResourceManager();
}

void Calendar::showResourceManager()
{
    // As the menu's Resource Manager: reserved to administrators.
    Commands::run(Commands::MainMenu, 21, *this);
}

// The two guards live for the whole rebuild: one batches the grid's repaint and the other keeps
// one connection open. The old items and the record of shown bookings are cleared before the
// columns. Grid settings are applied again, then the columns of the type are loaded, then the
// day's bookings. Last, Clipboard::showCutMark runs on the filled grid.
void Calendar::RefreshDayView()
{
    const PlannerData::BatchedRepaint once(cc);
    const PlannerData::OneConnection connection;
    cc->ClearItems();
    ShownBookings::of(*cc).clear();
    cc->ClearColumns();
    ApplyGridSettings();
    cc->SetFirstDay(gCurrentDay);
    LoadResourceColumns(gCurrentTypeNo);
    LoadDayBookings(gCurrentTypeNo, gCurrentDay);
    Clipboard::showCutMark(*cc);
}

void Calendar::ApplyGridSettings() { PlannerData::applyGridSettings(*cc); }

void Calendar::LoadResourceColumns(int32_t type)
{
    PlannerData::loadResourceColumns(*cc, type, gCurrentDay);
}

void Calendar::LoadDayBookings(int32_t type, int32_t day)
{
    PlannerData::loadBookings(*cc, PlannerData::dayBookingsSql(type, day), true);
}

// Reads the group list's bound column. Group 3 gives "select * from lokaliteter where overgruppenr
// = 3;". Only the number is printed again into the text, never the list text itself.
QString Calendar::BuildResourceTypeSql()
{
    int32_t group = 0;
    if (!wholeNumber(aktuelovergruppe->BoundText(), group))
        return QString();
    return "select * from lokaliteter where overgruppenr = " + QString::number(group) + ";";
}

// A type list with no whole number in its bound column sets gCurrentTypeNo to 0. The heading then
// reads "<group>/None Created" instead of naming a type.
void Calendar::takeTypeFromList()
{
    const QVariant type = aktuelgruppe->BoundText();
    int32_t typeNo = 0;
    if (!isEmptyValue(type) && wholeNumber(type, typeNo)) {
        gCurrentTypeNo = typeNo;
        grouptype->setText(aktuelovergruppe->Text() + "/" + aktuelgruppe->Text());
    } else {
        gCurrentTypeNo = 0;
        grouptype->setText(aktuelovergruppe->Text() + "/" + "None Created");
    }
}

// The shown type is looked up first and its group found, then the group list is positioned, then
// the type list is refilled for that group and positioned on the type.
void Calendar::showCurrentGroupAndType()
{
    // The shown type decides the group: a group number left from elsewhere cannot contradict it.
    if (gCurrentTypeNo != 0) {
        // If the type has no row, or the owner is not a number, gCurrentGroupNo keeps its value.
        const QVariant owner = LookupWhere("Overgruppenr", "lokaliteter",
                                           "Lokalitetsnr = " + QString::number(gCurrentTypeNo));
        int32_t groupNo = 0;
        if (wholeNumber(owner, groupNo))
            gCurrentGroupNo = groupNo;
    }
    Data1.FindFirst("overgruppenr =" + QString::number(gCurrentGroupNo));
    // A group that is gone leaves the list on its first group, which is then taken as a pick.
    int32_t groupNo = 0;
    // If the group list holds no number (no groups at all), the type list and the heading are left
    // as they were.
    if (!wholeNumber(aktuelovergruppe->BoundText(), groupNo))
        return;
    gCurrentGroupNo = groupNo;
    Data2.setRecordSource(BuildResourceTypeSql());
    Data2.Refresh();
    // If the type number is 0 or not in the refilled list, the list stays on its first row, and
    // takeTypeFromList then takes that row.
    Data2.FindFirst("lokalitetsnr =" + QString::number(gCurrentTypeNo));
    takeTypeFromList();
}

// A shown type that was deleted is reset to 0 before the lists are refreshed.
// showCurrentGroupAndType then skips the owner lookup and falls back to the first type.
void Calendar::ResourcesChanged()
{
    if (gCurrentTypeNo != 0 && !RecordExists("lokaliteter", "Lokalitetsnr", gCurrentTypeNo))
        gCurrentTypeNo = 0;
    Data1.Refresh();
    Data2.Refresh();
    showCurrentGroupAndType();
    RefreshDayView();
}

// The type list is refilled for the clicked group, and that group's first listed type becomes the
// shown type.
void Calendar::aktuelovergruppe_Click()
{
    const QVariant group = aktuelovergruppe->BoundText();
    if (isEmptyValue(group))
        return;
    const QString sql = BuildResourceTypeSql();
    if (sql.isEmpty())
        return;
    Data2.setRecordSource(sql);
    Data2.Refresh();
    // This text has already passed wholeNumber inside BuildResourceTypeSql, so it fits int32_t.
    gCurrentGroupNo = static_cast<int32_t>(group.toString().trimmed().toLongLong());
    takeTypeFromList();
    RefreshDayView();
}

// A type pick counts only while a group is picked.
void Calendar::aktuelgruppe_Click()
{
    if (isEmptyValue(aktuelovergruppe->BoundText()))
        return;
    takeTypeFromList();
    RefreshDayView();
}

// The heading, gCurrentDay and the grid all follow the picker's day number.
void Calendar::aktueldato_DateSelected()
{
    gdato->setText(DateText(DayNumberToDate(aktueldato->Value())));
    gCurrentDay = aktueldato->Value();
    RefreshDayView();
}

// The picker is moved to today's day number, then the date handler is called directly, so the
// heading, gCurrentDay and the grid follow just as for a pick.
void Calendar::Today_Click()
{
    aktueldato->SetValue(DateToDayNumber(System::today()));
    aktueldato_DateSelected();
}

void Calendar::cc_ItemMenuRequest(int index, const QPoint &globalPos)
{
    Q_UNUSED(index)
    ctDrop->Popup(globalPos);
}

// A double-click opens the week view only on the empty part of a column that has a resource item:
// SelectedItem below 1 means no booking is under the click.
void Calendar::cc_DblClick()
{
    const int32_t n = cc->ColumnResource(cc->SelectedColumn());
    if (n != 0 && cc->SelectedItem() < 1)
        OpenWeekView(n);
}

void Calendar::ctToolBar1_ButtonClick(int id) { Commands::run(Commands::MainMenu, id, *this); }

void Calendar::ctToolBar2_ButtonClick(int id) { Commands::run(Commands::BookingBar, id, *this); }

void Calendar::ctDrop_ItemClick(int id) { Commands::run(Commands::ItemMenu, id, *this); }

void Calendar::OpenBookingFile() { PlannerCommands::openBookingFile(*this, *ctFileOpen); }

void Calendar::CreateBookingFile() { PlannerCommands::createBookingFile(*this, *ctFilecreate); }

// The picker's day and the heading's group/type text go to the printout.
void Calendar::PrintDayScheme()
{
    SchedulePrint::printDayScheme(*cc, aktueldato->Value(), grouptype->text());
}

void Calendar::PrintScheme() { PrintDayScheme(); }

// Uses the resource item of the selected booking. A result of 0 (no booking selected) does
// nothing.
void Calendar::ShowSelectedInOtherView()
{
    const int32_t item = cc->ItemResource(cc->SelectedItem());
    if (item != 0)
        OpenWeekView(item);
}

// Unlike showCurrentGroupAndType, this keeps gCurrentGroupNo as it is and does not derive it from
// the type.
void Calendar::ShowCurrentPlace()
{
    Data1.FindFirst("overgruppenr =" + QString::number(gCurrentGroupNo));
    // The type list holds the types of the shown group, as after a pick of the group.
    const QString sql = BuildResourceTypeSql();
    if (!sql.isEmpty()) {
        Data2.setRecordSource(sql);
        Data2.Refresh();
    }
    Data2.FindFirst("lokalitetsnr =" + QString::number(gCurrentTypeNo));
    grouptype->setText(aktuelovergruppe->Text() + "/" + aktuelgruppe->Text());
    aktueldato->SetValue(gCurrentDay);
    gdato->setText(DateText(DayNumberToDate(gCurrentDay)));
    RefreshDayView();
}

// gCurrentItemNo and gWeekStartDay are set before Show, because the week view's Form_Load reads
// them. Its Data1 is positioned on the item after Show has loaded it, and only then does the day
// view unload.
void Calendar::OpenWeekView(int32_t n)
{
    // The forms opened from the day view close first, through their own checks.
    if (!Forms::unloadOwnedBy(this))
        return;
    gCurrentItemNo = n;
    // gdato shows gCurrentDay; the day number is read rather than the text parsed back.
    gWeekStartDay = DateToDayNumber(WeekStartDate(DayNumberToDate(gCurrentDay)));
    auto *week = Forms::get<CalMdag>();
    week->Show();
    week->Data1.FindFirst("lokalenr = " + QString::number(n));
    Unload();
}

// --- Bookings in the grid ----------------------------------------------------------------

void Calendar::cc_ItemAdded(int index, int start, int end, int column, bool cancelled)
{
    Q_UNUSED(column)
    if (cancelled)
        return;
    // A booking typed here lands on the shown day and the selected column's resource item, with
    // the tentative mark taken from gTentativeMode. When the store fails, the grid is rebuilt from
    // the file, so the typed item does not stay on screen.
    GridEdit::NewBookingPlace place;
    place.day = gCurrentDay;
    place.item = cc->ColumnResource(cc->SelectedColumn());
    place.writeTentative = true;
    place.tentative = gTentativeMode;
    if (!GridEdit::storeTypedBooking(*cc, index, start, end, place))
        RefreshDayView();
}

// A negative CurrentSlot means the item was dropped outside any slot, so the change is reverted.
// Otherwise the item is saved, and GridEdit gets the outcome together with a callback that
// rebuilds the view.
void Calendar::cc_ItemChanged(int index)
{
    // A change that is not stored does not stay on screen either.
    if (cc->CurrentSlot() < 0)
        cc->RevertItemChange(index);
    else
        GridEdit::afterItemChange(*cc, index, SaveBookingItem(index), [this] {
            RefreshDayView();
        });
}

// The grid is rebuilt after every edit, so it shows the text as it was stored, or the old text
// after a refusal.
void Calendar::cc_ItemEdited(int index, const QString &text)
{
    Q_UNUSED(text)
    if (SaveBookingItem(index) == GridEdit::Saved::NotAllowed)
        GridEdit::reportNoAuthority(GridEdit::Refusal::Change);
    RefreshDayView();
}

void Calendar::cc_ItemDblClick(int index)
{
    // The key is read first because SaveBookingItem and RefreshDayView can clear and reload the
    // items, after which index may no longer name this booking.
    const QString key = cc->ItemKeyText(index);
    // A pending move is stored first; one that another copy's change refused leaves the view
    // showing the bookings as they are.
    if (SaveBookingItem(index) == GridEdit::Saved::NotStored)
        RefreshDayView();
    GridEdit::openBooking(
        key, [this](int32_t n) { OpenBookingForEdit(n); },
        [this](int32_t n) { ShowBookingInfo(n); });
}

// In the day view the grid's columns are resource items, so a move between columns changes the
// booking's item.
GridEdit::Saved Calendar::SaveBookingItem(int index)
{
    return GridEdit::saveItem(*cc, index, GridEdit::Columns::Resources);
}

void Calendar::OpenBookingForEdit(int32_t bookingNo)
{
    Forms::get<bookingform>()->ShowBooking(bookingNo);
}

void Calendar::ShowBookingInfo(int32_t bookingNo)
{
    Forms::get<Searchinfoform>()->ShowBooking(bookingNo);
}

void Calendar::DeleteSelectedBooking()
{
    // The hidden slettenr box goes to GridEdit with the delete. The grid is rebuilt only when a
    // booking was deleted.
    if (GridEdit::deleteSelected(*cc, slettenr, GridEdit::DeleteStyle::DayView))
        RefreshDayView();
}

// --- Booking clipboard -------------------------------------------------------------------

void Calendar::CopyBookingToClipboard()
{
    // The scissors mark appears only when the copy or cut succeeded.
    if (Clipboard::copySelected(*cc))
        saks->show();
}

void Calendar::PasteBookingCommand()
{
    if (Clipboard::canPaste(*cc))
        PasteBooking();
}

void Calendar::PasteBooking()
{
    // The paste target is the selected column's item, the selected start time and the shown day.
    const int32_t item = cc->ColumnResource(cc->SelectedColumn());
    const Clipboard::PasteResult result = Clipboard::paste(cc->SelectedStart(), gCurrentDay, item);
    // Once the clipboard is emptied, the scissors mark is hidden.
    if (result.clipboardEmptied)
        saks->hide();
    // The rebuild comes before the selection, because it replaces every item and the pasted
    // booking exists in the grid only afterwards.
    RefreshDayView();
    // The pasted booking is the selection now; the slot it was pasted on is no longer drawn.
    if (result.pasted)
        cc->SelectItemByKey(QString::number(result.bookingNo));
}
