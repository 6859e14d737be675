/*
 * Deletes the bookings of one repeat series within a period the user chooses: all, this and the
 * rest, or this until a date picked in slcoy. Form_Load takes the booking form's origin, series
 * number and booking day once. Ok first checks through RepeatSeries::requireForm that the form
 * still shows that booking. It then writes the period as day numbers into the hidden startdato and
 * slutdato boxes and hands them to BookingStore::DeleteSeriesRange with the origin's file and
 * number. After a deletion both this dialog and the booking form are unloaded.
 */
#include "bookings/sletgentagendeform.h"

#include "bookings/bookingform.h"
#include "core/bookingstore.h"
#include "core/extrafunktioner.h"
#include "core/format.h"
#include "core/generalen.h"
#include "core/queries.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/msgbox.h"
#include "platform/db/dberror.h"
#include "platform/system.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Generalen;

sletgentagendeform::sletgentagendeform()
{
    setObjectName("sletgentagendeform");
    setWindowTitle("Delete Bookings");
    sletvalg = new QGroupBox(this);
    sletvalg->setObjectName("sletvalg");
    optall = new QRadioButton("All", sletvalg);
    optall->setObjectName("optall");
    optrest = new QRadioButton("This and rest", sletvalg);
    optrest->setObjectName("optrest");
    optuntil = new QRadioButton("This and until ", sletvalg);
    optuntil->setObjectName("optuntil");
    slcoy = new DatePicker(sletvalg);
    slcoy->setObjectName("slcoy");
    auto *options = new QVBoxLayout(sletvalg);
    options->addWidget(optall);
    options->addWidget(optrest);
    auto *until = new QHBoxLayout;
    until->addWidget(optuntil);
    until->addWidget(slcoy, 1);
    options->addLayout(until);

    // The three boxes are never shown; they only carry the chosen end date and the period's day
    // numbers as text.
    auto hidden = [this](QLineEdit *&box, const char *name) {
        box = new QLineEdit(this);
        box->setObjectName(name);
        box->hide();
    };
    hidden(tildato, "tildato");
    hidden(startdato, "startdato");
    hidden(slutdato, "slutdato");
    Knap12 = new QPushButton("Ok", this);
    Knap12->setObjectName("Knap12");
    annul = new QPushButton("Cancel", this);
    annul->setObjectName("annul");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Knap12);
    buttons->addWidget(annul);
    auto *top = new QVBoxLayout(this);
    top->addWidget(sletvalg);
    top->addLayout(buttons);
    setMinimumWidth(340);

    connect(optall, &QRadioButton::clicked, this, &sletgentagendeform::optall_Click);
    connect(optrest, &QRadioButton::clicked, this, &sletgentagendeform::optrest_Click);
    connect(optuntil, &QRadioButton::clicked, this, &sletgentagendeform::optuntil_Click);
    connect(slcoy, &DatePicker::DateChange, this, &sletgentagendeform::slcoy_DateChange);
    connect(Knap12, &QPushButton::clicked, this, &sletgentagendeform::Knap12_Click);
    connect(annul, &QPushButton::clicked, this, &sletgentagendeform::annul_Click);
    setDialogKeys([this] { Knap12_Click(); }, [this] { annul_Click(); });
}

void sletgentagendeform::Form_Load()
{
    slcoy->setDateFormat(gDateFormat);
    // Only the text "0" gives first day 0; any other setting, an empty one included, gives 1.
    slcoy->setFirstDay(gFirstDay == QLatin1String("0") ? 0 : 1);
    slcoy->hide();
    optall->setChecked(true);
    // The origin is taken once at load, so a later change of booking in the form is caught on Ok
    // rather than deleting the wrong series.
    m_origin = RepeatSeries::currentOrigin();
    if (bookingform *form = RepeatSeries::formShowing(m_origin)) {
        m_gennr = form->gennr->text().trimmed();
        m_bookingDay = form->Bdato->value();
        // Closing the booking form closes this dialog too, so no delete runs after its form is
        // gone.
        connect(form, &Form::unloaded, this, [this] { Unload(); });
    }
}

void sletgentagendeform::optall_Click() { slcoy->hide(); }

void sletgentagendeform::optrest_Click() { slcoy->hide(); }

void sletgentagendeform::optuntil_Click()
{
    slcoy->show();
    // The picker starts 31 days after the booking's day, e.g. day 45000 gives 45031.
    slcoy->setValue(m_bookingDay + 31);
    tildato->setText(DateText(slcoy->date()));
}

void sletgentagendeform::slcoy_DateChange()
{
    // An end before the booking's own day is pulled back to that day, so the range never ends
    // before it starts.
    if (slcoy->value() < m_bookingDay)
        slcoy->setValue(m_bookingDay);
    tildato->setText(DateText(slcoy->date()));
}

void sletgentagendeform::Knap12_Click()
{
    const int answer = MsgBox::show("Confirm Delete! ",
                                    MsgBox::OkCancel | MsgBox::Exclamation
                                        | MsgBox::DefaultButton2,
                                    "Delete Info");
    if (answer != MsgBox::Ok)
        return;
    // The user may have moved the form to another booking while the dialog was open; then the
    // dialog just closes.
    bookingform *form = RepeatSeries::requireForm(m_origin);
    if (!form) {
        Unload();
        return;
    }
    // A booking with no whole-number series number, an empty box included, stops here before
    // anything is written.
    if (!Queries::ParseWholeNumber(m_gennr, nullptr)) {
        MsgBox::show("This booking has no series number; nothing was deleted.",
                     MsgBox::OkOnly | MsgBox::Exclamation, "Delete Info");
        return;
    }
    const QDate today = System::today();
    // All starts 365 days before today; the other two choices start at the booking's own day, so
    // earlier members stay.
    startdato->setText(QString::number(optall->isChecked()
                                           ? Extrafunktioner::DateToDayNumber(today.addDays(-365))
                                           : m_bookingDay));
    // Until ends at the picked day; the other two end 365 days after today, so even All reaches
    // only a year either side of today.
    slutdato->setText(QString::number(optuntil->isChecked()
                                          ? slcoy->value()
                                          : Extrafunktioner::DateToDayNumber(today.addDays(365))));
    int deleted = 0;
    bool ownDeleted = false;
    try {
        // ownDeleted tells whether the booking the form shows was among the rows removed.
        deleted = BookingStore::DeleteSeriesRange(m_origin.databasePath, m_gennr,
                                                  startdato->text(), slutdato->text(),
                                                  m_origin.bookingnr, &ownDeleted);
    } catch (const Dao::DbError &e) {
        MsgBox::show(e.description());
        // On a database error the dialog stays open and the form is left as it is.
        return;
    }
    if (deleted == 0) {
        MsgBox::show("No booking of this series lies in the chosen period; nothing was deleted.",
                     MsgBox::OkOnly | MsgBox::Information, "Delete Info");
        return;
    }
    Unload();
    // A booking just deleted is not written back by its form.
    if (ownDeleted)
        form->Data1.CancelUpdate();
    // The booking form is closed after every deletion, so it does not go on showing a series that
    // changed under it.
    form->Unload();
}

void sletgentagendeform::annul_Click() { Unload(); }
