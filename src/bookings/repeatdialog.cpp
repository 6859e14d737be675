/*
 * Prepares the dates of a booking series from the booking the booking form shows, lists them, and
 * books them. When attached, the dialog takes the form's booking and bookingfile as its origin.
 * Each step that needs the form first checks that the form still shows that origin, and closes the
 * dialog if it does not. The prepared dates are rows of gendatogent in the paths file. m_ids holds
 * the ids this dialog added, and the list shows only those, rebuilt after each change. Booking the
 * dates closes the dialog and then the form.
 */
#include "bookings/repeatdialog.h"

#include "bookings/alternat.h"
#include "bookings/bookingform.h"
#include "core/extrafunktioner.h"
#include "core/format.h"
#include "core/generalen.h"
#include "core/queries.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/listparts.h"
#include "platform/controls/msgbox.h"
#include "platform/db/dberror.h"

#include <QAbstractButton>
#include <QSet>

using namespace Generalen;

RepeatDialog::RepeatDialog() = default;

void RepeatDialog::attachToBookingForm()
{
    // The origin is fixed here; from now on a form on another booking or file counts as gone.
    // Closing the form closes the dialog with it.
    m_origin = RepeatSeries::currentOrigin();
    if (Forms::isLoaded<bookingform>())
        connect(Forms::get<bookingform>(), &Form::unloaded, this, [this] { Unload(); });
    setDialogKeys([this] { pressFocusedButton(); }, [this] { exitDialog(); });
}

// FillDateList leaves a list that still holds a row as it is, so the rows and columns are cleared
// before it runs.
void RepeatDialog::Reload()
{
    ListGrid *list = dateList();
    list->ClearRows();
    list->ClearColumns();
    SetupDateListColumns();
    FillDateList();
}

void RepeatDialog::setupDateColumns(int dateWidth, int timeWidth)
{
    ListGrid *list = dateList();
    ListParts::addTextColumns(*list, {{"Date", dateWidth, true},
                                      {"Start", timeWidth, true},
                                      {"End", timeWidth, true}});
    // The DB column carries a picture per row, which FillDateList sets from the row's clash mark.
    const int db = list->AddColumn("DB", 30);
    list->ColumnPicture(db, 2);
    list->ColumnFlag(db, true);
}

void RepeatDialog::FillDateList()
{
    ListGrid *list = dateList();
    // A list already filled is not read again; Reload clears it first.
    if (list->RowCount() >= 1)
        return;
    QList<RepeatSeries::GenDate> rows;
    try {
        rows = RepeatSeries::ReadDates(m_ids);
    } catch (const Dao::DbError &e) {
        MsgBox::show(e.description());
        return;
    }
    // Rows another copy deleted are gone from this dialog too.
    m_ids.clear();
    for (const RepeatSeries::GenDate &g : rows) {
        if (list->RowCount() >= RepeatSeries::kMaxDates)
            break;
        m_ids.append(g.id);
        const int row = list->addRowCells(
            {Format(Extrafunktioner::DayNumberToDate(g.dato), gDateFormat),
             Format(g.start, startPattern()), Format(g.slut, "HH:mm")},
            g.id);
        list->CellPicture(row, 4, g.db ? 1 : 2);
    }
    // Passes on only the rows that were shown, which are the first m_ids.size() rows read.
    datesShown(rows.mid(0, m_ids.size()));
}

void RepeatDialog::ClearGeneratedDates()
{
    // ExecutePaths runs the statement held in gSql on the paths file. m_ids is emptied even when
    // that run fails.
    Queries::SqlClearGenDates();
    try {
        RepeatSeries::ExecutePaths();
    } catch (const Dao::DbError &e) {
        MsgBox::show(e.description());
    }
    m_ids.clear();
}

bool RepeatDialog::addDays(const QList<int32_t> &days)
{
    bookingform *form = RepeatSeries::requireForm(m_origin);
    if (!form) {
        Unload();
        return false;
    }
    // Refused before anything is written. With 10 dates held, adding N more is refused when 10 + N
    // exceeds kMaxDates.
    if (m_ids.size() + days.size() > RepeatSeries::kMaxDates) {
        MsgBox::show(QString("A series can hold at most %1 dates. Choose a shorter period or a "
                             "longer step.")
                         .arg(RepeatSeries::kMaxDates),
                     MsgBox::OkOnly | MsgBox::Exclamation, "Date Info");
        return false;
    }
    const std::optional<RepeatSeries::Slot> slot = RepeatSeries::formSlot(form);
    if (!slot) {
        MsgBox::show("The booking needs a resource, a start and an end before it can be repeated.",
                     MsgBox::OkOnly | MsgBox::Exclamation, "Service Message");
        return false;
    }
    try {
        RepeatSeries::DoubleBookingTest test(m_origin.databasePath);
        // Each new date is marked by the clash test against the origin's bookingfile, not the file
        // opened now. On a database error the list is still reloaded and true returned; false
        // means only a refusal before adding.
        m_ids += RepeatSeries::AddDates(days, *slot, test);
    } catch (const Dao::DbError &e) {
        MsgBox::show(e.description());
    }
    Reload();
    return true;
}

void RepeatDialog::deleteSelected()
{
    const ListGrid *list = dateList();
    if (list->SelectedRow() < 0)
        return;   // nothing selected, nothing to delete
    // RowData is the gendatogent id that FillDateList stored with each row.
    Queries::SqlDeleteGenDate(list->RowData(list->SelectedRow()));
    try {
        RepeatSeries::ExecutePaths();
    } catch (const Dao::DbError &e) {
        MsgBox::show(e.description());
    }
    Reload();
}

void RepeatDialog::deleteDoubleBookings()
{
    Queries::SqlDeleteDoubleBookings();
    try {
        RepeatSeries::ExecutePaths();
    } catch (const Dao::DbError &e) {
        MsgBox::show(e.description());
    }
    Reload();
}

void RepeatDialog::findAlternative()
{
    const ListGrid *list = dateList();
    if (list->SelectedRow() < 0) {
        MsgBox::show("Select a booking.", MsgBox::OkOnly, "Service Message");
        return;
    }
    const int32_t genId = list->RowData(list->SelectedRow());
    bookingform *form = RepeatSeries::requireForm(m_origin);
    if (!form) {
        Unload();
        return;
    }
    // With an incomplete slot the search runs with item 0.
    int32_t item = 0;
    if (const auto slot = RepeatSeries::formSlot(form))
        item = slot->item;
    try {
        if (!Alternat::FindAlternativeResources(genId, item, m_origin.databasePath)) {
            MsgBox::show("This date is no longer among the prepared dates; another copy of the "
                         "program may have cleared them.",
                         MsgBox::OkOnly | MsgBox::Exclamation, "Service Message");
            Reload();
            return;
        }
    } catch (const Dao::DbError &e) {
        MsgBox::show(e.description());
        return;
    }
    showAlternatives(genId);
}

void RepeatDialog::bookDates(qint64 colour)
{
    // On failure the dialog stays open, so the user can retry, as long as the form still shows the
    // origin.
    if (!RepeatSeries::BookDates(m_origin, m_ids, colour)) {
        if (!RepeatSeries::formShowing(m_origin))
            Unload();
        return;
    }
    // The form is looked up before the dialog unloads and is closed after it. A form showing
    // another booking stays open.
    bookingform *form = RepeatSeries::formShowing(m_origin);
    Unload();
    if (form)
        form->Unload();
}
