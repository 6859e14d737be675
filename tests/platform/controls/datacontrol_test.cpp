/*
 * Checks a data control that opens a record source in an SQLite file, fills the widgets bound to
 * its fields from the current row, and writes a changed row back when the row is left, refreshed,
 * updated or closed. Each test gets a fixture that makes a three-row table in a temporary
 * directory and binds six widgets of different kinds before the control is opened. Reads and
 * writes outside the control go through separate sqlite3 connections, so each test can check what
 * is really stored and can change rows as another program would. Message boxes are answered by a
 * handler set in the test, which lets conflict prompts be checked and answered without a window.
 */
#include "platform/controls/datacontrol.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/timeedit.h"
#include "platform/db/dberror.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QPixmap>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A picture box as a form may make one: a label whose picture is the value of its field.
class PictureBox : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QByteArray picture READ picture WRITE setPicture NOTIFY pictureChanged USER true)
public:
    QByteArray picture() const { return m_data; }
    void setPicture(const QByteArray &data)
    {
        // The bytes are kept exactly as given, so picture() returns them unchanged and does not
        // return a re-encoded pixmap.
        m_data = data;
        QPixmap p;
        // If the bytes are not an image, loadFromData leaves the pixmap null and the label shows
        // no picture.
        p.loadFromData(data);
        setPixmap(p);
        emit pictureChanged();
    }
signals:
    void pictureChanged();

private:
    QByteArray m_data;
};

// Makes a 4 by 3 PNG of one colour; the picture test checks a label's pixmap against that size and
// reads the colour of pixel (0, 0).
QByteArray pngOf(const QColor &colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// A small file of its own: rooms with a name, a flag, a day number, notes and a group.
class DataControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test before any file is made when the temporary directory
        // could not be created.
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath("rooms.mdb");
        // The first sqlite3_open in exec creates the file. The rows are chosen for the tests: row
        // 2 has Null notes, row 3 has a Null day, and only row 3 is in group 20.
        exec("CREATE TABLE rum (nr INTEGER PRIMARY KEY, navn TEXT, aktiv BOOLEAN, dag INTEGER,"
             " noter TEXT, gruppe INTEGER);"
             "INSERT INTO rum VALUES (1, 'Alfa', 1, 45000, 'first', 10);"
             "INSERT INTO rum VALUES (2, 'Beta', 0, 45001, NULL, 10);"
             "INSERT INTO rum VALUES (3, 'Gamma', 1, NULL, 'third', 20);");
        // Setting the file and source does not open anything; the first test shows isOpen is false
        // until Refresh.
        data.setDatabaseName(m_path);
        data.setRecordSource("rum");
        data.bind(&nr, "nr");
        data.bind(&navn, "navn");
        data.bind(&aktiv, "aktiv");
        data.bind(&dag, "dag");
        data.bind(&noter, "noter");
        data.bind(&gruppe, "gruppe");
    }
    void TearDown() override
    {
        // Close writes any change a test left pending, so it runs before the fixture's widgets and
        // file go away.
        data.Close();
    }

    // Runs SQL on the file through a connection of its own.
    void exec(const char *sql)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.toUtf8().constData(), &db), SQLITE_OK);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        // The message is copied before sqlite3_free releases it.
        const QString message = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        sqlite3_close(db);
        // The result is checked only after the connection is closed, so a failing assert does not
        // leave it open.
        ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
    }
    // The stored text of one value, "NULL" for Null; read past the data control.
    QString stored(const QString &sql)
    {
        sqlite3 *db = nullptr;
        sqlite3_open(m_path.toUtf8().constData(), &db);
        sqlite3_stmt *stmt = nullptr;
        // Stays "<no row>" when the statement does not prepare or finds no row, for example for a
        // row another connection deleted.
        QString result = QStringLiteral("<no row>");
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW) {
            // The type is checked first because sqlite3_column_text gives a null pointer for Null.
            // Other values come back as text, so an integer 45100 compares as "45100".
            result = sqlite3_column_type(stmt, 0) == SQLITE_NULL
                         ? QStringLiteral("NULL")
                         : QString::fromUtf8(
                             reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        }
        // sqlite3_finalize accepts a null statement, so this runs even when prepare failed.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return result;
    }
    QString name(int key) { return stored(QString("SELECT navn FROM rum WHERE nr = %1").arg(key)); }

    QTemporaryDir m_dir;
    QString m_path;
    // data is declared before the widgets, so the widgets are destroyed before it.
    DataControl data;
    QLabel nr;
    QLineEdit navn;
    QCheckBox aktiv;
    // Holds a day number such as 45000; a Null day leaves it null.
    DateEdit dag;
    QPlainTextEdit noter;
    // A plain line edit on an integer field, so text that is not a number can be typed into it.
    QLineEdit gruppe;
};

TEST_F(DataControlTest, RefreshAndMovesShowTheCurrentRowInEveryKindOfBox)
{
    // A control that was never refreshed has no recordset.
    EXPECT_FALSE(data.isOpen());
    EXPECT_EQ(data.Recordset(), nullptr);
    data.Refresh();
    ASSERT_TRUE(data.isOpen());
    EXPECT_EQ(nr.text(), "1");
    EXPECT_EQ(navn.text(), "Alfa");
    EXPECT_TRUE(aktiv.isChecked());
    // The Boolean 1 of row 1 checks the box, and its day number reaches the date box as is.
    EXPECT_EQ(dag.value(), 45000);
    EXPECT_EQ(noter.toPlainText(), "first");
    EXPECT_EQ(data.position(), 0);
    EXPECT_FALSE(data.isDirty());   // filling the boxes is no change

    data.MoveNext();
    EXPECT_EQ(navn.text(), "Beta");
    EXPECT_FALSE(aktiv.isChecked());
    EXPECT_EQ(noter.toPlainText(), "");   // Null shows empty
    data.MoveLast();
    EXPECT_EQ(navn.text(), "Gamma");
    // Row 3's day is Null, so the date box is null and shows no date.
    EXPECT_TRUE(dag.isNull());
    data.MovePrevious();
    EXPECT_EQ(nr.text(), "2");
    data.MoveFirst();
    EXPECT_EQ(nr.text(), "1");
    // Positions count from zero, so moveTo(2) is the third row, with nr 3.
    data.moveTo(2);
    EXPECT_EQ(nr.text(), "3");
    EXPECT_EQ(data.value("NAVN"), QVariant("Gamma"));   // field names are case-blind

    // Past the last row there is no current row: the boxes empty.
    data.MoveNext();
    EXPECT_FALSE(data.hasCurrentRow());
    // With no current row the position is -1, and value gives an invalid QVariant.
    EXPECT_EQ(data.position(), -1);
    EXPECT_EQ(navn.text(), "");
    EXPECT_TRUE(dag.isNull());
    EXPECT_FALSE(data.value("navn").isValid());
}

TEST_F(DataControlTest, AfterADeleteAMoveGoesOnWithoutWritingTheDeletedRow)
{
    data.Refresh();
    data.MoveNext();
    // Deleting row 2 leaves the control with no current row until it moves.
    data.Recordset()->Delete();
    EXPECT_FALSE(data.hasCurrentRow());
    // Text typed after the delete has no row to belong to.
    navn.setText("Typed into a deleted row");
    data.MoveNext();
    EXPECT_EQ(navn.text(), "Gamma");
    // The count shows the delete reached the file. Row 3 still being "Gamma" shows that the typed
    // text was not written into the next row.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM rum"), "2");
    EXPECT_EQ(name(3), "Gamma");
    data.Recordset()->Delete();   // the last row: no current row is left
    data.MoveNext();
    EXPECT_FALSE(data.hasCurrentRow());
    EXPECT_EQ(navn.text(), "");
}

TEST_F(DataControlTest, ABoxBoundWhileOpenShowsTheRowAtOnce)
{
    data.Refresh();
    QComboBox navnCombo;
    navnCombo.addItems({"Alfa", "Beta"});
    navnCombo.setCurrentIndex(1);
    // Binding while open fills the box at once, replacing the combo's own choice "Beta" with the
    // row's "Alfa".
    data.bind(&navnCombo, "navn");
    EXPECT_EQ(navnCombo.currentText(), "Alfa");
    EXPECT_EQ(data.boundField(&navnCombo), "navn");
    data.unbind(&navnCombo);
    EXPECT_EQ(data.boundField(&navnCombo), "");
    data.MoveNext();
    EXPECT_EQ(navnCombo.currentText(), "Alfa");   // no longer follows
}

TEST_F(DataControlTest, ATypedChangeIsWrittenOnMovingOffTheRowAndNotBefore)
{
    data.Refresh();
    // selectAll makes the typed keys replace the whole name.
    navn.selectAll();
    QTest::keyClicks(&navn, "Aleph");
    // Keystrokes alone mark the row dirty.
    EXPECT_TRUE(data.isDirty());
    EXPECT_EQ(name(1), "Alfa");   // nothing written while typing

    // Only the changed field is written: a change made elsewhere to another field stays.
    exec("UPDATE rum SET noter = 'changed elsewhere' WHERE nr = 1");
    data.MoveNext();
    EXPECT_FALSE(data.isDirty());
    EXPECT_EQ(name(1), "Aleph");
    EXPECT_EQ(stored("SELECT noter FROM rum WHERE nr = 1"), "changed elsewhere");
    EXPECT_EQ(navn.text(), "Beta");

    // Code that sets a bound box changes the row as typing does; so do the other boxes.
    navn.setText("Bet");
    aktiv.setChecked(true);
    dag.setValue(45100);
    noter.setPlainText("two");
    // MovePrevious writes all four boxes changed on row 2, and the checked box is stored as 1.
    data.MovePrevious();
    EXPECT_EQ(name(2), "Bet");
    EXPECT_EQ(stored("SELECT aktiv FROM rum WHERE nr = 2"), "1");
    EXPECT_EQ(stored("SELECT dag FROM rum WHERE nr = 2"), "45100");
    EXPECT_EQ(stored("SELECT noter FROM rum WHERE nr = 2"), "two");

    // Cleared text is written as Null.
    data.moveTo(2);
    noter.clear();
    // FindFirst writes the pending row before it searches.
    data.FindFirst("nr = 1");
    EXPECT_EQ(stored("SELECT noter FROM rum WHERE nr = 3"), "NULL");
}

TEST_F(DataControlTest, CloseAndRefreshWriteAPendingChangeAndTheDestructorNothing)
{
    data.Refresh();
    navn.setText("On close");
    // Close returns true after writing the change.
    EXPECT_TRUE(data.Close());
    EXPECT_FALSE(data.isOpen());
    EXPECT_EQ(name(1), "On close");

    data.Refresh();
    navn.setText("On refresh");
    // Refresh writes the pending text and then reloads, so the box shows the stored value.
    data.Refresh();
    EXPECT_EQ(name(1), "On refresh");
    EXPECT_EQ(navn.text(), "On refresh");

    // A control destroyed while open writes neither a changed row nor a started one: only a
    // form's own way out writes, through its checks.
    for (bool adding : {false, true}) {
        QLineEdit box;
        {
            DataControl local;
            local.setDatabaseName(m_path);
            // The source can be an SQL statement; in descending order, the first row is nr 3,
            // "Gamma".
            local.setRecordSource("SELECT * FROM rum ORDER BY nr DESC");
            local.Refresh();
            local.bind(&box, "navn");
            EXPECT_EQ(box.text(), "Gamma");
            if (adding)
                local.AddNew();
            box.setText("Left open");
        }
        // After the local control is destroyed, the typed name and the started row are both
        // missing from the file.
        EXPECT_EQ(name(3), "Gamma");
        EXPECT_EQ(stored("SELECT COUNT(*) FROM rum"), "3");
    }
}

TEST_F(DataControlTest, CancelUpdateAndUpdateControlsDropTypedChanges)
{
    data.Refresh();
    navn.setText("Dropped");
    // CancelUpdate fills the boxes again from the row and clears the dirty state.
    data.CancelUpdate();
    EXPECT_EQ(navn.text(), "Alfa");
    EXPECT_FALSE(data.isDirty());
    navn.setText("Dropped too");
    // UpdateControls also refills the boxes, dropping the typed text.
    data.UpdateControls();
    EXPECT_EQ(navn.text(), "Alfa");
    data.MoveNext();
    data.Close();
    // Neither the move nor the Close wrote the dropped text.
    EXPECT_EQ(name(1), "Alfa");
}

TEST_F(DataControlTest, FindFirstPositionsByCriteriaAndStaysWithoutAMatch)
{
    data.Refresh();
    struct Case { const char *criteria; int key; };
    // Criteria may bracket field names and space the operator freely.
    const Case cases[] = {{"[nr]=3", 3}, {"nr = 2", 2}, {"gruppe =20", 3}, {"[navn]='Alfa'", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.criteria);
        data.FindFirst(c.criteria);
        EXPECT_FALSE(data.Recordset()->NoMatch());
        EXPECT_EQ(nr.text(), QString::number(c.key));
    }
    data.FindFirst("[nr]=2");
    navn.setText("Written before the search");
    // The pending name is written before the search (the check of name(2) below). A search with no
    // match sets NoMatch and stays on row 2, whose box now holds the stored text.
    data.FindFirst("[nr]=99");
    EXPECT_TRUE(data.Recordset()->NoMatch());
    EXPECT_EQ(nr.text(), "2");
    EXPECT_EQ(navn.text(), "Written before the search");
    EXPECT_EQ(name(2), "Written before the search");
}

TEST_F(DataControlTest, AddNewThenUpdateRecordStoresANewRowAndShowsIt)
{
    data.Refresh();
    data.AddNew();
    // AddNew empties the boxes and puts the recordset in AddNew mode.
    EXPECT_EQ(data.Recordset()->editMode(), Dao::EditMode::AddNew);
    EXPECT_EQ(navn.text(), "");
    EXPECT_FALSE(aktiv.isChecked());
    navn.setText("Delta");
    gruppe.setText("30");
    // Nothing is stored until UpdateRecord.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM rum"), "3");
    data.UpdateRecord();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM rum"), "4");
    EXPECT_EQ(stored("SELECT gruppe FROM rum WHERE navn = 'Delta'"), "30");
    // After storing, the edit mode is None and the new row is current.
    EXPECT_EQ(data.Recordset()->editMode(), Dao::EditMode::None);
    EXPECT_EQ(nr.text(), stored("SELECT nr FROM rum WHERE navn = 'Delta'"));   // the new key
    EXPECT_EQ(navn.text(), "Delta");

    // Changing the stored row again edits it; it adds nothing.
    navn.setText("Delta 2");
    data.UpdateRecord();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM rum"), "4");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM rum WHERE navn = 'Delta 2'"), "1");
}

TEST_F(DataControlTest, AStartedRowIsStoredOnCloseUnlessCancelled)
{
    data.Refresh();
    data.AddNew();
    navn.setText("Never stored");
    // Cancelling a started row returns to a current row, and Close afterwards stores nothing.
    data.CancelUpdate();
    EXPECT_EQ(data.Recordset()->editMode(), Dao::EditMode::None);
    EXPECT_TRUE(data.hasCurrentRow());
    data.Close();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM rum"), "3");

    // A dialog that adds a row saves it on close even when nothing was typed.
    data.Refresh();
    data.AddNew();
    data.Recordset()->SetField("gruppe", 40);   // preset by code, as an opener does
    // UpdateControls shows the value that code set on the started row.
    data.UpdateControls();
    EXPECT_EQ(gruppe.text(), "40");
    EXPECT_EQ(data.Recordset()->editMode(), Dao::EditMode::AddNew);   // still adding
    // Close stores the started row though nothing was typed, so its name is Null.
    data.Close();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM rum"), "4");
    EXPECT_EQ(stored("SELECT navn FROM rum WHERE gruppe = 40"), "NULL");
}

TEST_F(DataControlTest, AReadOnlyControlWritesNothing)
{
    // Read-only is set before Refresh, which opens a recordset that is not updatable.
    data.setReadOnly(true);
    data.Refresh();
    EXPECT_FALSE(data.Recordset()->Updatable());
    navn.setText("Not written");
    // Typing into a read-only control does not make it dirty, and UpdateRecord, a move and Close
    // write nothing.
    EXPECT_FALSE(data.isDirty());
    data.UpdateRecord();
    data.MoveNext();
    navn.setText("Not written either");
    data.Close();
    EXPECT_EQ(name(1), "Alfa");
    EXPECT_EQ(name(2), "Beta");
}

TEST_F(DataControlTest, TypedTextTravelsAsAValueNotAsSql)
{
    data.Refresh();
    // The quotes and semicolons would break a statement built by pasting the text in. The exact
    // text stored and a count of 3 show it went in as a value.
    const QString text = QStringLiteral("O'Brien'; DROP TABLE rum; -- æøå");
    navn.setText(text);
    data.MoveNext();
    EXPECT_EQ(name(1), text);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM rum"), "3");
}

TEST_F(DataControlTest, AFailedWriteKeepsTheControlOpenWithTheChange)
{
    data.Refresh();
    navn.setText("Kept");
    // The integer field gets text that is not a number; the control's write throws DbError for it.
    gruppe.setText("not a number");
    EXPECT_THROW(data.Close(), Dao::DbError);
    EXPECT_TRUE(data.isOpen());
    EXPECT_TRUE(data.isDirty());
    // The failed write also stops the move, so the first row stays current and the name is not
    // written alone.
    EXPECT_THROW(data.MoveNext(), Dao::DbError);
    EXPECT_EQ(nr.text(), "1");   // the move did not happen
    EXPECT_EQ(name(1), "Alfa");

    // With a number in the group box, the same pending change writes both fields.
    gruppe.setText("11");
    data.Close();
    EXPECT_EQ(name(1), "Kept");
    EXPECT_EQ(stored("SELECT gruppe FROM rum WHERE nr = 1"), "11");
}

// Every operation that writes a pending row asks Validate first; a refused one does nothing
// else, and the row stays with the change in its box.
TEST_F(DataControlTest, ValidateDecidesEveryWriteOfAPendingRow)
{
    struct Way {
        const char *name;
        // Each way returns false when Validate refuses and true once the write goes through.
        std::function<bool(DataControl &)> run;
    };
    const Way ways[] = {
        {"MoveNext", [](DataControl &d) { return d.MoveNext(); }},
        {"MoveLast", [](DataControl &d) { return d.MoveLast(); }},
        {"FindFirst", [](DataControl &d) { return d.FindFirst("nr = 3"); }},
        {"moveTo", [](DataControl &d) { return d.moveTo(2); }},
        {"AddNew", [](DataControl &d) { return d.AddNew(); }},
        {"Refresh", [](DataControl &d) { return d.Refresh(); }},
        {"UpdateRecord", [](DataControl &d) { return d.UpdateRecord(); }},
        {"Close", [](DataControl &d) { return d.Close(); }},
    };
    // Read by the slot each time Validate is emitted, so one flag switches between refusing and
    // allowing.
    bool refuse = true;
    int asked = 0;
    QList<QPair<QVariant, bool>> written;
    // The slot runs directly in the emitting thread, so cancel is set before the control goes on.
    QObject::connect(&data, &DataControl::Validate, &data, [&](bool &cancel) {
        ++asked;
        cancel = refuse;
    });
    // Collects each Written emission as its key and whether the row was added.
    QObject::connect(&data, &DataControl::Written, &data,
                     [&](const QVariant &key, bool added) { written << qMakePair(key, added); });
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        // Each way starts from a freshly read first row; this also reopens the control after the
        // Close way.
        data.Refresh();
        asked = 0;
        refuse = true;
        navn.setText("Refused");
        EXPECT_FALSE(way.run(data));
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(data.isOpen());
        EXPECT_EQ(nr.text(), "1");   // nothing else happened
        EXPECT_EQ(data.Recordset()->editMode(), Dao::EditMode::None);
        EXPECT_EQ(navn.text(), "Refused");
        EXPECT_EQ(name(1), "Alfa");
        EXPECT_TRUE(written.isEmpty());

        refuse = false;
        // The same call now writes, and Validate is asked a second time. Written reports key 1 as
        // an edit, not an add.
        EXPECT_TRUE(way.run(data));
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(name(1), "Refused");
        ASSERT_EQ(written.size(), 1);
        EXPECT_EQ(written[0].first.toInt(), 1);
        EXPECT_FALSE(written[0].second);
        written.clear();
        // Puts the name back through another connection so the next way again starts from "Alfa".
        exec("UPDATE rum SET navn = 'Alfa' WHERE nr = 1");
        // After a successful AddNew a started row is pending; CancelUpdate drops it. Close leaves
        // the control closed, so the call is skipped then.
        if (data.isOpen())
            data.CancelUpdate();
    }

    // A started row is asked for too, also with nothing typed; Written gives its new key.
    data.Refresh();
    data.AddNew();
    refuse = true;
    // A refused move keeps the started row in AddNew mode, and nothing is stored.
    EXPECT_FALSE(data.MoveFirst());
    EXPECT_EQ(data.Recordset()->editMode(), Dao::EditMode::AddNew);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM rum"), "3");
    refuse = false;
    EXPECT_TRUE(data.MoveFirst());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM rum"), "4");
    ASSERT_EQ(written.size(), 1);
    // With keys 1 to 3 in use, the new INTEGER PRIMARY KEY row gets 4, and Written marks it as
    // added.
    EXPECT_EQ(written[0].first.toInt(), 4);
    EXPECT_TRUE(written[0].second);

    // With nothing pending nothing is asked.
    asked = 0;
    data.MoveNext();
    data.Close();
    EXPECT_EQ(asked, 0);
}

// Another connection (another copy of the program) changes the row between the control's read
// and its write.
TEST_F(DataControlTest, AFieldAnotherCopyChangedIsToldAndTheUserKeepsTheirsOrStoresHisOwn)
{
    QList<MsgBox::Shown> shown;
    QList<int> answers;
    // Every message box goes to this handler, which records it and gives the next queued answer,
    // or No when none is left.
    MsgBox::setHandler([&](const MsgBox::Shown &s) {
        shown << s;
        return answers.isEmpty() ? int(MsgBox::No) : answers.takeFirst();
    });
    // The accessible name is the field's label in the conflict message.
    navn.setAccessibleName("Name");
    data.Refresh();
    navn.setText("Alfa 2");
    noter.setPlainText("mine");
    // Another connection changes the name and the day after the control read the row.
    exec("UPDATE rum SET navn = 'Alfa X', dag = 45005 WHERE nr = 1");

    answers << MsgBox::No;
    // With No, UpdateRecord returns false, and the other connection's name stays in the file and
    // in the box.
    EXPECT_FALSE(data.UpdateRecord());
    ASSERT_EQ(shown.size(), 1);
    // Only the name is listed, since the user did not change the day.
    EXPECT_EQ(shown[0].text, "Another user has changed this record since you opened it:\n\n"
                             "Name: theirs \"Alfa X\", yours \"Alfa 2\"\n\n"
                             "Store yours over theirs? Yes stores yours; No keeps theirs, and "
                             "the form shows them.");
    EXPECT_EQ(shown[0].title, "Service Message");
    // DefaultButton2 makes No, which keeps theirs, the default answer.
    EXPECT_EQ(shown[0].style, MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2);
    EXPECT_EQ(name(1), "Alfa X");
    EXPECT_EQ(navn.text(), "Alfa X");   // theirs shown; the notes are still to be written
    EXPECT_TRUE(data.isChanged(&noter));
    // The name now matches the file, so there is no new message. The pending notes are written,
    // and the day shows the other connection's 45005.
    EXPECT_TRUE(data.UpdateRecord());
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(stored("SELECT noter FROM rum WHERE nr = 1"), "mine");
    EXPECT_EQ(stored("SELECT dag FROM rum WHERE nr = 1"), "45005");
    EXPECT_EQ(dag.value(), 45005);   // the row as it now stands

    // Stored over theirs when the user asks; a field only they changed stays theirs.
    navn.setText("Alfa 3");
    exec("UPDATE rum SET navn = 'Alfa Y', noter = 'theirs' WHERE nr = 1");
    answers << MsgBox::Yes;
    // With Yes the move goes on and stores the user's name. The notes, changed only by the other
    // connection, stay "theirs".
    EXPECT_TRUE(data.MoveNext());
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(name(1), "Alfa 3");
    EXPECT_EQ(stored("SELECT noter FROM rum WHERE nr = 1"), "theirs");

    // The same change made by both is no conflict.
    data.MoveFirst();
    navn.setText("Same");
    exec("UPDATE rum SET navn = 'Same' WHERE nr = 1");
    // Both sides hold "Same", so no message is shown.
    EXPECT_TRUE(data.UpdateRecord());
    EXPECT_EQ(shown.size(), 2);
    // Removes this test's handler, whose captured locals end with the test.
    MsgBox::setHandler(nullptr);
}

TEST_F(DataControlTest, ARowAnotherCopyDeletedComesBackOnlyWhenTheUserAsks)
{
    QList<MsgBox::Shown> shown;
    int answer = MsgBox::No;
    MsgBox::setHandler([&](const MsgBox::Shown &s) {
        shown << s;
        return answer;
    });
    data.Refresh();
    navn.setText("Alfa 2");
    exec("DELETE FROM rum WHERE nr = 1");
    // With No, Close still returns true, and the row stays deleted.
    EXPECT_TRUE(data.Close());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "This record is no longer in the file; another user may have "
                             "deleted it.\n\nStore it again with your changes? Yes stores it "
                             "again; No leaves it deleted.");
    EXPECT_EQ(name(1), "<no row>");

    exec("INSERT INTO rum VALUES (1, 'Alfa', 1, 45000, 'first', 10)");
    data.Refresh();
    navn.setText("Alfa 2");
    exec("DELETE FROM rum WHERE nr = 1");
    answer = MsgBox::Yes;
    // With Yes the row is stored again under key 1. Its other fields keep the values read before
    // the delete: "first" and "45000" and "10" concatenate to "first4500010".
    EXPECT_TRUE(data.UpdateRecord());
    EXPECT_EQ(name(1), "Alfa 2");
    EXPECT_EQ(stored("SELECT noter || dag || gruppe FROM rum WHERE nr = 1"), "first4500010");
    EXPECT_EQ(navn.text(), "Alfa 2");
    MsgBox::setHandler(nullptr);
}

TEST_F(DataControlTest, OpenFailuresThrowAndLeaveTheControlClosed)
{
    // A missing table, an empty source and a missing file each make Refresh throw DbError.
    data.setRecordSource("no_such_table");
    EXPECT_THROW(data.Refresh(), Dao::DbError);
    EXPECT_FALSE(data.isOpen());
    data.setRecordSource("");
    EXPECT_THROW(data.Refresh(), Dao::DbError);
    data.setRecordSource("rum");
    data.setDatabaseName(m_dir.filePath("missing.mdb"));
    EXPECT_THROW(data.Refresh(), Dao::DbError);
    // Opening a missing file does not create it.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("missing.mdb")));
    // Moving a control that failed to open throws too.
    EXPECT_THROW(data.MoveNext(), Dao::DbError);
    data.setDatabaseName(m_path);
    data.Refresh();
    EXPECT_EQ(navn.text(), "Alfa");
}

TEST_F(DataControlTest, AnEmptySourceHasNoCurrentRow)
{
    // A source with no rows opens without a current row, so rowValues is empty and Close writes
    // the typed text nowhere.
    data.setRecordSource("SELECT * FROM rum WHERE nr > 100");
    data.Refresh();
    EXPECT_FALSE(data.hasCurrentRow());
    EXPECT_EQ(navn.text(), "");
    EXPECT_TRUE(data.rowValues({"navn"}).isEmpty());
    navn.setText("Nowhere to go");
    data.Close();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM rum"), "3");
}

TEST_F(DataControlTest, AStoredQueryIsWrittenThroughItsTriggers)
{
    // A query that shows a minute column as seconds, and turns seconds back into minutes
    // when a row is written through it.
    exec("ALTER TABLE rum ADD COLUMN minut INTEGER;"
         "UPDATE rum SET minut = 600 WHERE nr = 1;"
         "CREATE VIEW rumvis AS SELECT nr, navn, minut * 60 AS sek FROM rum;"
         "CREATE TRIGGER rumvis_update INSTEAD OF UPDATE ON rumvis BEGIN"
         " UPDATE rum SET navn = NEW.navn, minut = NEW.sek / 60 WHERE nr = OLD.nr; END;");
    DataControl view;
    view.setDatabaseName(m_path);
    view.setRecordSource("rumvis");
    QLineEdit viewName;
    TimeEdit start;
    view.bind(&viewName, "navn");
    view.bind(&start, "sek");
    view.Refresh();
    // 600 minutes times 60 is 36000 seconds, shown as 10:00:00.
    EXPECT_EQ(start.value(), 36000);
    EXPECT_EQ(start.text(), "10:00:00");
    start.setValue(37800);
    // 37800 seconds go through the trigger as 37800 / 60 = 630 minutes; the name is written back
    // unchanged.
    view.UpdateRecord();
    EXPECT_EQ(stored("SELECT minut FROM rum WHERE nr = 1"), "630");
    EXPECT_EQ(name(1), "Alfa");
    EXPECT_EQ(start.value(), 37800);
    viewName.setText("Alfa view");
    // Close writes the new name to the table through the view's trigger.
    view.Close();
    EXPECT_EQ(name(1), "Alfa view");
}

TEST_F(DataControlTest, APictureFieldShowsInALabelAndIsWrittenFromAPictureBox)
{
    exec("ALTER TABLE rum ADD COLUMN billede BLOB;");
    {
        // Stored by a connection of its own, as a picture already in the file.
        sqlite3 *db = nullptr;
        sqlite3_open(m_path.toUtf8().constData(), &db);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "UPDATE rum SET billede = ? WHERE nr = 1", -1, &stmt, nullptr);
        const QByteArray red = pngOf(Qt::red);
        // SQLITE_TRANSIENT has SQLite copy the bytes, so the local array can go away before the
        // statement is finalized.
        sqlite3_bind_blob(stmt, 1, red.constData(), int(red.size()), SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    QLabel shown;
    PictureBox logo;
    // Both widgets are bound to the same blob field: a plain label shows it as a picture, and the
    // picture box also writes it.
    data.bind(&shown, "billede");
    data.bind(&logo, "billede");
    data.Refresh();
    EXPECT_EQ(shown.pixmap().size(), QSize(4, 3));
    EXPECT_EQ(logo.pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    // Filling the two boxes does not mark the row dirty.
    EXPECT_FALSE(data.isDirty());

    logo.setPicture(pngOf(Qt::blue));
    EXPECT_TRUE(data.isDirty());
    // Close writes the blue picture, and the refresh shows it in the plain label read back from
    // the file.
    data.Close();
    data.Refresh();
    EXPECT_EQ(shown.pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(DataControlTest, RowValuesReadEveryRowAndKeepTheCurrentOne)
{
    data.Refresh();
    data.MoveNext();
    // Gives one list per row, with the values in the order of the names asked for.
    const QList<QVariantList> rows = data.rowValues({"navn", "nr"});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2][0], QVariant("Gamma"));
    EXPECT_EQ(rows[0][1].toInt(), 1);
    // Reading every row leaves the control on the row it was on.
    EXPECT_EQ(data.position(), 1);
    EXPECT_EQ(data.value("navn"), QVariant("Beta"));
}

} // namespace

#include "datacontrol_test.moc"
