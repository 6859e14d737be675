// Every statement the program prepares on its bookingfile while it goes through start-up with
// the archiving, the planner views, the booking form, the receipts, the lists, the search, the
// period reports and the account and resource forms, explained on that file: none walks the
// whole booking or archive table unless its result needs the whole table.
//
// The file is a copy of the demo data, a small file with the program's layout and indexes.
// Without ANALYZE statistics SQLite plans by the schema and the indexes alone, never by the
// number of rows, so these plans are the plans of a file of millions of bookings.
#include "fixtures/sandbox.h"
#include "fixtures/searchwait.h"
#include "fixtures/sqlhelpers.h"
#include "platform/report/printcapture.h"

#include "admin/kontoliste.h"
#include "admin/resourceitemform.h"
#include "bookings/alternatives.h"
#include "bookings/alternativesv.h"
#include "bookings/bookingform.h"
#include "bookings/fastgen.h"
#include "bookings/sletgentagendeform.h"
#include "bookings/slettil.h"
#include "bookings/tentbookings.h"
#include "bookings/vilkdatover.h"
#include "core/commands.h"
#include "core/extrafunktioner.h"
#include "core/generalen.h"
#include "core/start.h"
#include "planner/calendar.h"
#include "planner/calmdag.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/dblist.h"
#include "platform/controls/filepicker.h"
#include "platform/controls/form.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/plannergrid.h"
#include "platform/controls/tabdialog.h"
#include "platform/controls/yearcalendar.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/statement.h"
#include "reports/archiveperioddialogs.h"
#include "reports/datobookingperiode.h"
#include "reports/enkeltkvitto.h"
#include "reports/gudloebover.h"
#include "reports/multikvitto.h"
#include "reports/myboo.h"
#include "reports/reportframe.h"
#include "reports/searchform.h"
#include "reports/todays.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

using namespace Generalen;

namespace {

// A statement that walks booking or bookingarkiv, where its result needs that walk (or it is
// not mended yet): the step that runs it, a piece of its text, and why.
struct Exception
{
    // Compared whole, case included, with the step name that run() set when the statement was
    // first prepared.
    const char *step;
    // Matched as a case-sensitive substring of the statement's SQL, so one piece can cover several
    // statements of the same step.
    const char *text;
    // The test neither checks nor prints it.
    const char *reason;
};

// While this list is empty, any walk found fails the test. Each entry added must match at least
// one recorded statement, or the loop after the walk check fails with "no statement needs the
// exception any longer".
const std::vector<Exception> kExceptions = {};

// One statement seen on the bookingfile, with its plan.
struct Seen
{
    // The value of PlanRecorder::step when the text was first prepared.
    QString step;
    // The text as the program prepared it, without the EXPLAIN QUERY PLAN prefix.
    QString sql;
    // One entry per row of EXPLAIN QUERY PLAN, its detail text; or a single line beginning "cannot
    // explain".
    QStringList plan;
};

// Prefixes the text with EXPLAIN QUERY PLAN and prepares it on the connection that prepared the
// statement, so the plan sees that connection's schema. A text that cannot be explained yields one
// "cannot explain" line instead of an empty list, because an empty plan would pass as a statement
// that walks nothing.
QStringList explain(sqlite3 *db, const QString &sql)
{
    QStringList lines;
    sqlite3_stmt *stmt = nullptr;
    // The byte length of the UTF-8 text is passed, which exceeds the QString length when names
    // hold æ, ø or å.
    const QByteArray text = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        lines << "cannot explain: " + QString::fromUtf8(sqlite3_errmsg(db));
        // A failed prepare leaves the handle null, and sqlite3_finalize on a null handle does
        // nothing.
        sqlite3_finalize(stmt);
        return lines;
    }
    // Column 3 is the detail text, such as "SCAN booking" or "SEARCH booking USING INDEX ...". The
    // id and parent columns are dropped, so walks() judges each line on its own and ignores how
    // subqueries nest.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return lines;
}

// Returns the first column of every row of a fixed query as text. A query that fails to prepare
// gives an empty list, with no message.
QStringList column(sqlite3 *db, const char *sql)
{
    QStringList out;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return out;
}

// The names under which a text reads booking or bookingarkiv: the tables themselves and the
// aliases it gives them ("booking AS b", "bookingarkiv a", "[Booking] b").
void addAliases(const QString &text, QSet<QString> &names)
{
    // Words the pattern captures right after a table name that has no alias, as in "booking WHERE"
    // or "booking JOIN". They are dropped so that only true aliases are added.
    static const QSet<QString> keywords = {
        "where", "inner", "left", "right", "join", "on", "order", "group", "set", "values",
        "union", "limit", "as", "select", "from", "cross", "natural", "outer", "having", "using",
        "default", "and", "or", "not", "indexed"};
    // Group 2 is the word after the table name, with an optional AS and optional brackets, double
    // quotes or backticks around either. The lookbehind rejects "x.booking" and "mybooking". The
    // required whitespace rejects "bookingfor". For example, "FROM [Booking] b WHERE" captures
    // "b", while "FROM booking WHERE" captures "where", which the keyword set removes.
    static const QRegularExpression alias(
        R"((?<![\w.])[\["`]?(booking|bookingarkiv)[\]"`]?\s+(?:AS\s+)?[\["`]?(\w+))",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // globalMatch finds every occurrence, so a text that reads both tables, or one table under two
    // aliases, adds all of them.
    for (auto it = alias.globalMatch(text); it.hasNext();) {
        // Lower-cased because walks() also compares plan names in lower case.
        const QString name = it.next().captured(2).toLower();
        if (!keywords.contains(name))
            names.insert(name);
    }
}

// Records every statement prepared on a connection to the bookingfile, once per text, with its
// plan taken on that connection right after it prepared.
class PlanRecorder
{
public:
    // The canonical path lets a relative or differently spelt path of the same file match the name
    // SQLite reports for each connection.
    explicit PlanRecorder(const QString &bookingfile)
        : m_file(QFileInfo(bookingfile).canonicalFilePath())
    {
        // The observer is set on Dao::Statement itself, not on one database, and the destructor
        // clears it. Copying is deleted because the lambda holds this.
        Dao::Statement::setPrepareObserver([this](sqlite3 *db, const QString &sql) {
            // Connections whose main file is another file, such as paths.mdb, are ignored.
            const char *name = sqlite3_db_filename(db, "main");
            if (!name || QFileInfo(QString::fromUtf8(name)).canonicalFilePath() != m_file)
                return;
            // The step is marked before the duplicate check. A step whose every statement an
            // earlier step already prepared still counts as having reached the bookingfile.
            steps.insert(step);
            // Only the first preparation of a text is kept, under the step that ran it first. An
            // exception naming a later step never matches a text that an earlier step already
            // prepared.
            if (m_texts.contains(sql))
                return;
            m_texts.insert(sql);
            // Views and partial indexes are read once, on the first recorded statement. Views or
            // indexes the program creates afterwards are not known to walks().
            if (m_views.empty()) {
                // Two queries paired by position: both read sqlite_schema with the same filter,
                // and the loop stops at the shorter list.
                const QStringList names =
                    column(db, "SELECT name FROM sqlite_schema WHERE type = 'view'");
                const QStringList texts =
                    column(db, "SELECT sql FROM sqlite_schema WHERE type = 'view'");
                for (int i = 0; i < names.size() && i < texts.size(); ++i)
                    m_views[names.at(i).toLower()] = texts.at(i);
                // An index whose CREATE text contains " WHERE " is partial. A scan of it reads
                // only the rows its condition names, so walks() does not count that scan.
                for (const QString &index : column(db, "SELECT name FROM sqlite_schema WHERE "
                                                       "type = 'index' AND sql LIKE '% WHERE %'"))
                    m_partialIndexes.insert(index.toLower());
            }
            // The plan is taken now, on the same connection, before later statements can change
            // the schema.
            seen.push_back({step, sql, explain(db, sql)});
        });
    }
    // Cleared so that statements prepared after this recorder is gone do not call into it.
    ~PlanRecorder() { Dao::Statement::setPrepareObserver(nullptr); }
    PlanRecorder(const PlanRecorder &) = delete;
    PlanRecorder &operator=(const PlanRecorder &) = delete;

    // The plan lines of s that walk a whole booking or archive table: a scan (but one of a
    // partial index, which holds only the rows it names), or an automatic index or a Bloom
    // filter, which SQLite builds by a scan.
    QStringList walks(const Seen &s) const
    {
        // A table opened in key order reads its first or last row: one scan, stopped by its
        // limit before it reads further.
        static const QRegularExpression firstRow(R"(^SELECT [^;]* ORDER BY "?\w+"?( DESC)? LIMIT 1$)",
                                                 QRegularExpression::CaseInsensitiveOption);
        // A first-row statement that also filters, joins or groups may read many rows before its
        // limit, so it does not get the exemption.
        static const QRegularExpression filter(R"(\b(WHERE|JOIN|GROUP)\b)",
                                               QRegularExpression::CaseInsensitiveOption);
        // Exempt only when the plan is a single line, the text orders by one column with LIMIT 1,
        // and nothing filters. For example, ORDER BY "Bookingnr" LIMIT 1 passes. ORDER BY
        // Beskrivelse LIMIT 1 needs a sort that adds a plan line, so it is judged like any other
        // statement.
        if (s.plan.size() == 1 && firstRow.match(s.sql).hasMatch() && !s.sql.contains(filter))
            return {};
        // The table names always count, whatever aliases are found.
        QSet<QString> names = {"booking", "bookingarkiv"};
        addAliases(s.sql, names);
        // The views it names, and the views they name.
        QSet<QString> done;
        // A worklist: each view found pushes its own body, so a view over a view over booking is
        // followed to any depth. done stops any view from being read twice, which also ends
        // cycles.
        QStringList texts = {s.sql};
        while (!texts.isEmpty()) {
            // Lower-cased because the keys of m_views are lower-case and the match below is
            // case-sensitive.
            const QString text = texts.takeLast().toLower();
            for (const auto &[view, body] : m_views) {
                if (done.contains(view))
                    continue;
                // The view name must stand as a whole word, with æ, ø and å counted as word
                // letters, so it is not found inside a longer name.
                static const QString edge = QStringLiteral(R"((?<![\wæøå]))");
                const QRegularExpression word(edge + QRegularExpression::escape(view)
                                                  + R"((?![\wæøå]))",
                                              QRegularExpression::UseUnicodePropertiesOption);
                // Any mention counts, even inside a string literal. That can only add names to the
                // set, never hide a walk.
                if (text.contains(word)) {
                    done.insert(view);
                    // The plan names a view's tables by the aliases the view's body gives them, so
                    // those aliases join the statement's own.
                    addAliases(body, names);
                    texts << body;
                }
            }
        }
        // Group 1 is the table of a full scan and group 2 the index it scans, if any. Group 3 is a
        // table SQLite gives an automatic index, which it builds by reading the whole table. Group
        // 4 is a table a Bloom filter is built on, also by a scan. A SEARCH through a named index
        // reaches rows by key and does not match.
        static const QRegularExpression scan(
            R"(^(?:SCAN (\S+)(?: USING (?:COVERING )?INDEX (\S+))?|SEARCH (\S+) USING AUTOMATIC)"
            R"(|BLOOM FILTER ON (\S+)))");
        QStringList out;
        for (const QString &line : s.plan) {
            const QRegularExpressionMatch m = scan.match(line);
            if (!m.hasMatch())
                continue;
            // Only a scan through a partial index is skipped; a scan without an index, or through
            // a full index, goes on to the name check.
            if (m_partialIndexes.contains(m.captured(2).toLower()))
                continue;
            // Exactly one of the three alternatives matched, so the first non-empty group is the
            // table.
            QString name = m.captured(1);
            if (name.isEmpty())
                name = m.captured(3);
            if (name.isEmpty())
                name = m.captured(4);
            // Lines about other tables, such as lokale or Konti, never count. The plan shows an
            // alias when the text gave one, which is why the set holds aliases too.
            if (names.contains(name.toLower()))
                out << line;
        }
        return out;
    }

    // Set by run() before each step; each newly recorded statement is tagged with it.
    QString step;
    // In the order first prepared, each text at most once.
    std::vector<Seen> seen;
    QSet<QString> steps;   // the steps that ran a statement on the bookingfile

private:
    // Canonical path of the bookingfile; the observer compares each connection's main file with
    // it.
    QString m_file;
    // Every text already recorded, across all steps.
    QSet<QString> m_texts;
    // View name in lower case, mapped to its CREATE VIEW text.
    std::map<QString, QString> m_views;
    // Lower-case names of the indexes whose definition has a WHERE clause.
    QSet<QString> m_partialIndexes;
};

class QueryPlans : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Globals left by an earlier test are cleared first, because logIn() and the program read
        // them.
        resetState();
        // The demo data's last archiving ran on 2026-12-11: start-up archives on the 14th.
        sb.setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        // A new copy for each test, so the deletes and bookings of one test do not reach the
        // other.
        file = sb.newBookingfile("plans.mdb", true);
        // The path that start-up takes as its bookingfile.
        sb.setChosenPath(file);
        // Every file dialog returns an empty path, which the commands take as a cancelled dialog.
        FilePicker::setScript([](bool, const QString &) { return QString(); });
    }
    void TearDown() override
    {
        // Forms are unloaded while the file-picker script and the globals are still in place, then
        // both are reset.
        Forms::unloadAll();
        FilePicker::setScript(nullptr);
        resetState();
    }

    // The state of the administrator logged in, on a day of the demo data's bookings.
    void logIn()
    {
        gDatabasePath = file;
        gUserNo = 1;
        gUserName = "Maria Holm";
        gUserLogin = "admin";
        gIsAdmin = true;
        // The current day follows the sandbox clock, so the day view and the lists open on it.
        gCurrentDay = Extrafunktioner::DateToDayNumber(QDate(2026, 12, 14));
        gWeekStartDay = gCurrentDay;
        // The current item, its type and its group are looked up in turn from the test booking,
        // each look-up using the one before. This makes the views open on a column that holds that
        // booking.
        gCurrentItemNo = sqlValue(file, "SELECT Lokalenr FROM booking WHERE Bookingnr = "
                                        + QString::number(booking))
                             .toInt();
        gCurrentTypeNo = sqlValue(file, "SELECT lokalinr FROM lokale WHERE lokalenr = "
                                            + QString::number(gCurrentItemNo))
                             .toInt();
        gCurrentGroupNo = sqlValue(file, "SELECT Overgruppenr FROM lokaliteter WHERE "
                                         "Lokalitetsnr = "
                                             + QString::number(gCurrentTypeNo))
                              .toInt();
    }

    // Runs one step of the program under a name that failures show.
    void run(PlanRecorder &recorder, const QString &step, const std::function<void()> &work)
    {
        // Set before the work, so every statement prepared inside is tagged with this step.
        recorder.step = step;
        // A database error fails the test but lets it go on, so later steps still record their
        // plans. Other exceptions are not caught here.
        try {
            work();
        } catch (const Dao::DbError &e) {
            ADD_FAILURE() << step.toStdString() << ": " << e.what();
        }
        // Done after each step, even one that failed, so nothing one step showed is read by the
        // next.
        sb.clearShown();
    }

    // Every command of a surface that has an action, clicked in the view.
    static void runCommands(Commands::Surface surface, PlannerView &view)
    {
        // Commands::rows() is the whole command table. Each row that has an action and belongs to
        // this surface runs in table order on the same view.
        for (const Commands::Command &row : Commands::rows()) {
            // Files: a dialog that the script cancels, or the end of the program.
            if (row.surface != surface || !row.action || (surface == Commands::MainMenu
                                                          && row.id >= 11 && row.id <= 14))
                continue;
            // Rows bound to another planner view are skipped; AnyView rows run in both views.
            if (row.view != Commands::AnyView && row.view != view.plannerView())
                continue;
            Commands::run(surface, row.id, view);
        }
    }

    // Types a booking into an empty slot of a column, moves it later, copies, pastes, cuts and
    // deletes it, as the grid reports a user's edits.
    template<typename View>
    static void editInGrid(View &view, PlannerGrid &grid)
    {
        const int column = 1;
        const int start = 1320, end = 1350;
        grid.SetSelection(column, start, end);
        // In the week grid each column is a day, so the day comes from the column. In other modes
        // every column shares the grid's first day.
        const qint32 d = grid.mode() == PlannerGrid::WeekGrid ? grid.DayOfColumn(column)
                                                               : grid.FirstDay();
        // The signals below are emitted in the test's thread, so the view's connected slots run
        // before emit returns, as they do for a user's edit.
        int index = grid.AddItem(start, end, d, "Late meeting", QString());
        grid.SetItemResource(index, grid.ColumnResource(column));
        grid.SetSelectedItem(index);
        emit grid.ItemAdded(index, start, end, column, false);
        // The selection is read back from the grid. Items are numbered from 1, so a value below 1
        // means nothing is selected, and the remaining edits are skipped.
        index = grid.SelectedItem();
        if (index < 1)
            return;
        // Both ends move by 30, so the item keeps its length of 30 and now lies from 1350 to 1380.
        grid.SetSelection(column, start + 30, end + 30);
        grid.SetItemStart(index, start + 30);
        grid.SetItemEnd(index, end + 30);
        emit grid.ItemChanged(index);
        emit grid.ItemEdited(index, "Later meeting");
        // One copy and paste in each paste mode, 2 and then 1. The targets are the slots from 1380
        // and from 1410, after the moved booking.
        gPasteMode = 2;
        view.CopyBookingToClipboard();
        grid.SetSelection(column, 1380, 1410);
        view.PasteBookingCommand();
        grid.SetSelectedItem(index);
        gPasteMode = 1;
        view.CopyBookingToClipboard();
        grid.SetSelection(column, 1410, 1439);
        view.PasteBookingCommand();
        // Deletes only if something is still selected after the second paste.
        if (grid.SelectedItem() >= 1)
            view.DeleteSelectedBooking();
    }

    Sandbox sb;
    PrintCapture capture;
    QString file;
    const int32_t booking = 4553;   // a single booking on 2026-12-10
    const int32_t other = 4580;     // another one on that day
    const int32_t series = 3072;    // the first of a series of twelve
};

TEST_F(QueryPlans, NoStatementWalksTheBookingsOrTheArchiveNeedlessly)
{
    // ANALYZE statistics would let SQLite plan by row counts, so the small file's plans would no
    // longer be those of a large one. The test stops if the copy holds any.
    ASSERT_EQ(sqlValue(file, "SELECT count(*) FROM sqlite_schema WHERE name LIKE 'sqlite_stat%'")
                  .toInt(),
              0);
    // Recording starts here; the count above is not recorded.
    PlanRecorder recorder(file);

    run(recorder, "start-up with the archiving", [&] {
        EXPECT_TRUE(start::StartUp());
        // The archiving is waited for, so its statements are recorded under this step and not
        // under the next.
        start::WaitForDailyArchiving();
        Forms::unloadAll();
    });
    // Logging in after start-up makes the state set here the one that every later step sees.
    logIn();

    run(recorder, "day view", [&] {
        auto *view = Forms::get<Calendar>();
        view->RefreshDayView();
        view->Today_Click();
        gCurrentDay = Extrafunktioner::DateToDayNumber(QDate(2026, 12, 14));
        // The day is set again before the second refresh, so the view ends on the day logIn chose,
        // whatever day Today_Click moved to.
        view->RefreshDayView();
    });
    run(recorder, "day view commands", [&] {
        auto *view = Forms::get<Calendar>();
        runCommands(Commands::MainMenu, *view);
        runCommands(Commands::BookingBar, *view);
        Forms::unloadAll();
    });
    run(recorder, "item menu", [&] {
        auto *view = Forms::get<Calendar>();
        view->RefreshDayView();
        // Item-menu ids 1 to 5, each run on the first item of a newly loaded day view, because a
        // command may change or remove items. The loop ends early once the day has no items.
        for (int id = 1; id <= 5; ++id) {
            // Only the first entry is used; the list is empty when the day has no items.
            const QList<int> items = [&] {
                QList<int> out;
                for (int i = 1; i <= view->cc->ItemCount(); ++i)
                    out << i;
                return out;
            }();
            if (items.isEmpty())
                break;
            view->cc->SetSelectedItem(items.first());
            // An OK is queued for a message box the command may show.
            sb.answer(MsgBox::Ok);
            Commands::run(Commands::ItemMenu, id, *view);
            Forms::unloadAll();
            view = Forms::get<Calendar>();
            view->RefreshDayView();
        }
        Forms::unloadAll();
    });
    run(recorder, "week view", [&] {
        auto *view = Forms::get<CalMdag>();
        view->RefreshWeekView();
        view->FillFixedWeekSchedule();
        runCommands(Commands::WeekBar, *view);
        Forms::unloadAll();
    });

    run(recorder, "booking form", [&] {
        Forms::get<Calendar>()->OpenBookingForEdit(booking);
        auto *form = Forms::get<bookingform>();
        // Every tab after the first is shown in turn, then the form returns to the first tab.
        for (int tab = 1; tab < form->faner->Tabs(); ++tab)
            form->faner->setTab(tab);
        form->faner->setTab(0);
        form->Kontonr_AccountChange();
        form->RecalcPrice();
        form->Luk_Click();
        // The first booking of the series is opened as well, so the statements the form runs for a
        // repeated booking are seen.
        Forms::get<Calendar>()->OpenBookingForEdit(series);
        Forms::get<bookingform>()->Luk_Click();
        Forms::unloadAll();
    });

    run(recorder, "grid edits", [&] {
        auto *day = Forms::get<Calendar>();
        day->RefreshDayView();
        editInGrid(*day, *day->cc);
        Forms::unloadAll();
        auto *week = Forms::get<CalMdag>();
        week->RefreshWeekView();
        editInGrid(*week, *week->dd);
        Forms::unloadAll();
    });

    run(recorder, "repeat dates and alternatives", [&] {
        auto *form = Forms::get<bookingform>();
        form->ShowBooking(booking);
        form->genkn_Click();
        ASSERT_TRUE(Forms::isLoaded<fastgen>());
        auto *repeat = Forms::get<fastgen>();
        repeat->Option2_Click();
        repeat->Udvalg_Click();
        // Every listed date is double-clicked. Where that opens the alternatives, the first one is
        // applied when any exist, and the form is closed either way.
        for (int row = 0; row < repeat->genbook->RowCount(); ++row) {
            repeat->genbook->setSelectedRow(row);
            repeat->genbook_DblClick();
            if (Forms::isLoaded<alternatives>()) {
                auto *choice = Forms::get<alternatives>();
                if (choice->AltList->RowCount() > 0) {
                    choice->AltList->setSelectedRow(0);
                    choice->apply_Click();
                }
                Forms::get<alternatives>()->Unload();
            }
        }
        repeat->remall_Click();
        repeat->bookingknap_Click();
        Forms::unloadAll();
    });

    run(recorder, "picked dates", [&] {
        auto *form = Forms::get<bookingform>();
        form->ShowBooking(other);
        form->genkn_Click();
        ASSERT_TRUE(Forms::isLoaded<fastgen>()) << sb.lastText().toStdString();
        Forms::get<fastgen>()->Option6_Click();
        ASSERT_TRUE(Forms::isLoaded<vilkdatover>());
        auto *picked = Forms::get<vilkdatover>();
        // The picked dates are one, two and three weeks after the booking's own day, which is read
        // from the file, so they all fall on its weekday.
        const QDate first = Extrafunktioner::DayNumberToDate(
            sqlValue(file, "SELECT Bdato FROM booking WHERE Bookingnr = "
                               + QString::number(other)).toInt());
        for (int week = 1; week <= 3; ++week)
            picked->dat->clickDate(first.addDays(7 * week));
        // Each picked date is double-clicked, and any alternatives form it opens is closed again.
        for (int row = 0; row < picked->vilklist->RowCount(); ++row) {
            picked->vilklist->setSelectedRow(row);
            picked->vilklist_DblClick();
            if (Forms::isLoaded<alternativesV>())
                Forms::get<alternativesV>()->Unload();
        }
        picked->book_Click();
        Forms::unloadAll();
    });

    run(recorder, "series add", [&] {
        auto *form = Forms::get<bookingform>();
        form->ShowBooking(series);
        form->genkn_Click();
        ASSERT_TRUE(Forms::isLoaded<slettil>());
        Forms::get<slettil>()->Add_Click();
        ASSERT_TRUE(Forms::isLoaded<fastgen>()) << sb.lastText().toStdString();
        auto *repeat = Forms::get<fastgen>();
        repeat->Option2_Click();
        repeat->Udvalg_Click();
        repeat->remall_Click();
        repeat->bookingknap_Click();
        Forms::unloadAll();
    });

    run(recorder, "series update and delete", [&] {
        auto *form = Forms::get<bookingform>();
        form->ShowBooking(series);
        // A new description, so updgen_Click has a change to write to the series.
        form->Beskrivelse->setPlainText("Weekly board");
        sb.answer(MsgBox::Ok);
        form->updgen_Click();
        form->genkn_Click();
        // For a series member, genkn_Click may open slettil first; its delete leads on to
        // sletgentagendeform.
        if (Forms::isLoaded<slettil>())
            Forms::get<slettil>()->delete_Click();
        ASSERT_TRUE(Forms::isLoaded<sletgentagendeform>());
        auto *until = Forms::get<sletgentagendeform>();
        until->optuntil->setChecked(true);
        until->optuntil_Click();
        sb.answer(MsgBox::Ok);
        // An OK is already queued for the confirmation that Knap12_Click may show.
        until->Knap12_Click();
        Forms::unloadAll();
        // The rest of another series from one member, and the whole of a third.
        for (const auto &[option, gennr] :
             {std::pair{&sletgentagendeform::optrest, 2931}, {&sletgentagendeform::optall, 2845}}) {
            form = Forms::get<bookingform>();
            // The member with the highest Bookingnr in each series.
            form->ShowBooking(sqlValue(file, QString("SELECT max(Bookingnr) FROM booking WHERE "
                                                     "gennr = %1").arg(gennr)).toInt());
            form->genkn_Click();
            if (Forms::isLoaded<slettil>())
                Forms::get<slettil>()->delete_Click();
            ASSERT_TRUE(Forms::isLoaded<sletgentagendeform>());
            auto *d = Forms::get<sletgentagendeform>();
            (d->*option)->setChecked(true);
            sb.answer(MsgBox::Ok);
            d->Knap12_Click();
            Forms::unloadAll();
        }
    });

    run(recorder, "lists", [&] {
        auto *mine = Forms::get<myboo>();
        mine->Show();
        // The three list options are clicked in turn, and only the last one is printed.
        for (auto click : {&myboo::OptO_Click, &myboo::OptG_Click, &myboo::OptT_Click})
            (mine->*click)();
        mine->Printbutton_Click();
        auto *todays = Forms::get<Todays>();
        todays->Show();
        todays->OptGr_Click();
        todays->Printbutton_Click();
        auto *expiring = Forms::get<gudløbover>();
        expiring->Show();
        expiring->Printbutton_Click();
        auto *tentative = Forms::get<TentBookings>();
        tentative->Show();
        // The lowest-numbered tentative booking is flagged on and off, then deleted after an OK.
        // If none is tentative, min() gives NULL and toInt() gives 0.
        const int32_t first = sqlValue(file, "SELECT min(Bookingnr) FROM booking WHERE "
                                             "Tentative <> 0")
                                  .toInt();
        tentative->SetTentativeFlag(first, 1);
        tentative->SetTentativeFlag(first, 0);
        sb.answer(MsgBox::Ok);
        tentative->DeleteTentativeBooking(first);
        tentative->ConAll_Click();
        tentative->Printbutton_Click();
        Forms::unloadAll();
    });

    run(recorder, "accounts and resources", [&] {
        // An item and an account without bookings: their delete checks read both tables.
        const int32_t item = int32_t(execSql(file, "INSERT INTO lokale (Lokalenavn, lokalinr) "
                                                   "VALUES ('Spare room', "
                                                       + QString::number(gCurrentTypeNo) + ")"));
        auto *items = Forms::get<resitemL>();
        items->Show();
        // First the current item, then the new one, each deletion confirmed with Yes.
        for (int32_t nr : {gCurrentItemNo, item}) {
            ASSERT_TRUE(items->position(QString("lokalenr = %1").arg(nr)));
            sb.answer(MsgBox::Yes);
            items->DeleteResourceItem();
        }
        Forms::unloadAll();
        const int32_t account = int32_t(execSql(file, "INSERT INTO Konti (Kontonavn, Kontotype) "
                                                      "VALUES ('Nobody', 'p')"));
        auto *accounts = Forms::get<Kontoliste>();
        accounts->Show();
        accounts->OptPri_Click();
        // Account 2 and then the new account. The row whose data equals the id is selected; if no
        // row matches, the earlier selection stays.
        for (int32_t id : {2, account}) {
            for (int row = 0; row < accounts->acclist->RowCount(); ++row) {
                if (accounts->acclist->RowData(row) == id)
                    accounts->acclist->setSelectedRow(row);
            }
            sb.answer(MsgBox::Yes);
            accounts->Slet_Click();
        }
        Forms::unloadAll();
    });

    run(recorder, "receipts", [&] {
        auto *single = Reports::get<enkeltkvitto>();
        single->setBookingnr(QString::number(booking));
        single->Show();
        auto *multiple = Reports::get<multikvitto>();
        multiple->setGennr(QString::number(series));
        multiple->Show();
    });

    run(recorder, "search", [&] {
        auto *search = Forms::get<Searchform>();
        search->Show();
        search->Form_Activate();
        // Each change of keyword or sort is waited out before the next, so its statements are
        // prepared within this step.
        waitForSearch(*search);
        for (const char *keyword : {"", "board", "12", "Holm"}) {
            search->SSB->setText(QString::fromUtf8(keyword));
            waitForSearch(*search);
        }
        // Each search kind is chosen and sorted in turn, with the last keyword still in the box.
        for (QRadioButton *kind : {search->Optdom, search->Optadd, search->OptSA, search->optall}) {
            kind->setChecked(true);
            search->Sort_Click();
            waitForSearch(*search);
        }
        // The keyword is cleared, and the first hit, if any, is opened with Info_Click.
        search->SSB->clear();
        waitForSearch(*search);
        if (search->SList->RowCount() > 0) {
            search->SList->setSelectedRow(0);
            search->Info_Click();
        }
        Forms::unloadAll();
    });

    run(recorder, "period reports", [&] {
        auto *overview = Forms::get<datobookingperiode>();
        overview->fradato->pick(QDate(2026, 12, 1));
        overview->tildato->pick(QDate(2026, 12, 31));
        // Each kind in turn over the whole month, each printed with uds_Click.
        for (QRadioButton *kind : {overview->AltAll, overview->AltDom, overview->AltAdd,
                                   overview->AltStand}) {
            kind->setChecked(true);
            overview->uds_Click();
        }
        Forms::get<datoarkivperiodeht>()->Kommandoknap22_Click();
        auto *details = Forms::get<datoarkivperiodeAC>();
        // Account 2 is bound for the details report.
        details->knr->setBoundText(2);
        details->Kommandoknap22_Click();
        Forms::unloadAll();
    });

    // The fixed week schedule reads the series of the week view's item, not every series.
    int fixedWeek = 0;
    // Exactly one recorded statement mentions fastugetest, and its plan must search
    // booking_Lokalenr_Bdato with Lokalenr bound, which reads only that item's bookings.
    for (const Seen &s : recorder.seen) {
        if (!s.sql.contains("fastugetest"))
            continue;
        ++fixedWeek;
        EXPECT_TRUE(s.plan.join('\n').contains("booking_Lokalenr_Bdato (Lokalenr=?)"))
            << s.sql.toStdString() << "\n" << s.plan.join('\n').toStdString();
    }
    EXPECT_EQ(fixedWeek, 1);
    // Marks the exceptions that a statement needed; any left unmarked fails below.
    std::vector<bool> used(kExceptions.size(), false);
    for (const Seen &s : recorder.seen) {
        // A statement that could not be explained fails here, since its one-line plan would
        // otherwise pass as a statement that walks nothing.
        for (const QString &line : s.plan)
            EXPECT_FALSE(line.startsWith("cannot explain")) << line.toStdString();
        const QStringList walks = recorder.walks(s);
        if (walks.isEmpty())
            continue;
        bool excepted = false;
        // Every matching exception is marked, not only the first, so two entries that cover the
        // same statement both count as used.
        for (size_t i = 0; i < kExceptions.size(); ++i) {
            const Exception &e = kExceptions[i];
            if (s.step == QString::fromUtf8(e.step)
                && s.sql.contains(QString::fromUtf8(e.text))) {
                used[i] = true;
                excepted = true;
            }
        }
        EXPECT_TRUE(excepted) << s.step.toStdString() << ": " << s.sql.toStdString() << "\n  "
                              << walks.join("\n  ").toStdString();
    }
    for (size_t i = 0; i < kExceptions.size(); ++i) {
        EXPECT_TRUE(used[i])
            << "no statement needs the exception any longer: " << kExceptions[i].step << ": "
            << kExceptions[i].text;
    }
    // Each step reached the bookingfile.
    for (const char *step : {"start-up with the archiving", "day view", "day view commands",
                             "item menu", "week view", "booking form", "grid edits",
                             "repeat dates and alternatives", "picked dates", "series add", "series update and delete", "lists",
                             "accounts and resources",
                             "receipts", "search", "period reports"})
        EXPECT_TRUE(recorder.steps.contains(QString::fromUtf8(step))) << step;
}

// The finder of walks reads the plan under the names and aliases that the statement and the
// views it reads give the two tables.
TEST_F(QueryPlans, AWalkIsFoundUnderAnAliasAndThroughAView)
{
    // The recorder also watches this connection. Each case below has a different text, so
    // seen.back() is the plan of that case.
    PlanRecorder recorder(file);
    auto db = Dao::Database::open(file);
    struct Case
    {
        const char *sql;
        bool walks;
    };
    // Bookingnr = 5 and kontonr = 2 are reached by key, while Beskrivelse is not. "Konti b" must
    // not make b count as booking. bookingfor and bookingtent are views, judged through their
    // bodies. A count over the whole table walks it. Only the key-ordered first-row statement
    // without a filter is exempt.
    const Case cases[] = {
        {"SELECT * FROM booking WHERE Bookingnr = 5", false},
        {"SELECT * FROM booking WHERE Beskrivelse = 'x'", true},
        {"SELECT * FROM booking AS b WHERE b.Beskrivelse = 'x'", true},
        {"SELECT * FROM [Booking] x WHERE x.Beskrivelse = 'x'", true},
        {"SELECT * FROM bookingarkiv a WHERE a.Beskrivelse = 'x'", true},
        {"SELECT * FROM bookingarkiv a WHERE a.kontonr = 2", false},
        {"SELECT * FROM Konti b WHERE b.Kontonavn = 'x'", false},
        {"SELECT * FROM bookingfor WHERE Beskrivelse = 'x'", true},
        {"SELECT * FROM bookingfor WHERE Bookingnr = 5", false},
        {"SELECT count(*) FROM booking", true},
        {"SELECT \"Bookingnr\", * FROM \"booking\" ORDER BY \"Bookingnr\" LIMIT 1", false},
        {"SELECT * FROM booking ORDER BY Beskrivelse LIMIT 1", true},
        {"SELECT * FROM booking WHERE Beskrivelse = 'x' ORDER BY Bookingnr LIMIT 1", true},
        {"SELECT * FROM bookingtent", false},   // a partial index of the tentative ones
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        // No bindings are given because each text carries its values inline.
        db->OpenRecordset(QString::fromUtf8(c.sql), Dao::Bindings{});
        ASSERT_FALSE(recorder.seen.empty());
        EXPECT_EQ(!recorder.walks(recorder.seen.back()).isEmpty(), c.walks)
            << recorder.seen.back().plan.join("\n").toStdString();
    }
}

} // namespace
