#include "reports/searchfill.h"

#include "reports/searchkeyword.h"

#include "core/extrafunktioner.h"
#include "core/format.h"
#include "platform/controls/listfill.h"
#include "platform/db/database.h"
#include "platform/db/statement.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include <sqlite3.h>

using Extrafunktioner::DayNumberToDate;

namespace {

using SearchKeyword::KeywordMatch;
using SearchKeyword::trigramQuery;

// A text column as a QString; Null is the null QString.
QString columnText(sqlite3_stmt *row, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(row, column)) : QString();
}

// What decides whether a booking of the period is listed: its item is of a chosen kind, and
// the keyword is in its number, its title or its account's name. Asked of every booking the
// statement reads, it also stops the statement once another fill is wanted.
struct Filter
{
    QHash<qint64, QString> items;   // the items of the chosen kinds, with their names
    QSet<qint64> namedAccounts;     // the accounts whose names hold the keyword
    KeywordMatch match{QString()};
    const std::atomic<quint64> *wanted = nullptr;   // the fill wanted now
    quint64 generation = 0;                         // this fill

    bool superseded() const
    {
        return wanted && wanted->load(std::memory_order_relaxed) != generation;
    }

    bool listed(sqlite3_value *item, sqlite3_value *bookingnr, sqlite3_value *title,
                sqlite3_value *account) const
    {
        if (sqlite3_value_type(item) == SQLITE_NULL
            || !items.contains(sqlite3_value_int64(item)))
            return false;
        if (match.empty())
            return true;
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(title));
        return match.number(int32_t(sqlite3_value_int64(bookingnr)))
               || match.holds(text, text ? sqlite3_value_bytes(title) : 0)
               || (sqlite3_value_type(account) != SQLITE_NULL
                   && namedAccounts.contains(sqlite3_value_int64(account)));
    }
};

// The SQL function search_listed(Lokalenr, Bookingnr, Beskrivelse, kontonr) of one fill:
// SQLite asks it of every booking of the period, so that only the listed ones come back. A fill
// that another has superseded is interrupted here, wherever its statement is.
void listedFunction(sqlite3_context *context, int, sqlite3_value **args)
{
    const auto *filter = static_cast<const Filter *>(sqlite3_user_data(context));
    if (filter->superseded()) {
        sqlite3_interrupt(sqlite3_context_db_handle(context));
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3_result_int(context, filter->listed(args[0], args[1], args[2], args[3]));
}

struct Item
{
    qint64 kind = -1;
    QString name;
};

// The file a path names: its device and inode, none when there is no file. A file put in the
// place of another has other ones, while the file a connection holds open keeps its own.
using FileId = std::pair<dev_t, ino_t>;

std::optional<FileId> fileAt(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileId(info.st_dev, info.st_ino);
}

// The most bookings that the trigram index and the accounts' names may offer for a keyword for
// the fill to look only at those; with more, it reads the period in its order, where the rows
// it lists come soon. And the most accounts whose names hold a keyword that it looks up.
constexpr int kMaxCandidates = 4000;
constexpr int kMaxNamedAccounts = 200;

// The count that SQLite moves on a connection whenever another connection has committed to
// its file.
qint64 dataVersion(sqlite3 *db)
{
    Dao::Statement st(db, "PRAGMA data_version");
    st.step();
    return sqlite3_column_int64(st.get(), 0);
}

// The fill's connection to the bookingfile, with the items and accounts it read and the
// prepared search, kept from one fill to the next: the keystrokes of a search then find the
// period's bookings in SQLite's page cache. It serves only while it reads the file as it is:
// once another connection has committed to the file (this one only reads) or the path names
// another file, the next fill opens afresh, so every fill lists what a fresh one would.
struct Source
{
    explicit Source(const QString &path);
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;

    bool reads(const QString &path) const
    {
        return path == db->path() && file && fileAt(path) == file
               && dataVersion(db->handle()) == version;
    }
    Dao::Statement narrowed(const QString &keyword, const QSet<qint64> &accounts, int32_t from,
                            int32_t to) const;

    std::optional<FileId> file;   // none when the file was replaced while it opened
    std::unique_ptr<Dao::Database> db;
    qint64 version = 0;
    QHash<qint64, Item> items;
    QHash<qint64, QString> accounts;
    Filter filter;   // what search_listed asks of each booking in this fill
    Dao::Statement search;
    // What the last fills found, newest first: read from the file as it still is.
    std::deque<SearchFill::Outcome> recent;
};

Source::Source(const QString &path) : file(fileAt(path)), db(Dao::Database::open(path))
{
    if (fileAt(path) != file)
        file.reset();
    sqlite3 *h = db->handle();
    // Read before the items and accounts: a commit after it shows at the next fill.
    version = dataVersion(h);
    {
        Dao::Statement st(h, "SELECT lokalenr, Gruppeart, Lokalenavn FROM lokale");
        sqlite3_stmt *row = st.get();
        while (st.step()) {
            const qint64 kind = sqlite3_column_type(row, 1) == SQLITE_NULL
                                    ? -1
                                    : sqlite3_column_int64(row, 1);
            items.insert(sqlite3_column_int64(row, 0), {kind, columnText(row, 2)});
        }
    }
    {
        Dao::Statement st(h, "SELECT ID, Kontonavn FROM Konti");
        sqlite3_stmt *row = st.get();
        while (st.step())
            accounts.insert(sqlite3_column_int64(row, 0), columnText(row, 1));
    }
    if (sqlite3_create_function_v2(h, "search_listed", 4, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                   &filter, listedFunction, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw Dao::Statement::lastError(h, path);
    search = Dao::Statement(h, SearchFill::SearchSql().replace(":from", "?1").replace(":to", "?2"));
}

// The bookings of the period that a keyword may find, when there are few: those whose title or
// number holds each of the keyword's sequences of three characters in one of their cases (read
// from the trigram index), and those of the accounts whose names hold it; each then goes
// through the fill's filter, and they come in the order of the scan of the period. An invalid
// statement when the index cannot answer the keyword or offers too many bookings.
Dao::Statement Source::narrowed(const QString &keyword, const QSet<qint64> &accounts,
                                int32_t from, int32_t to) const
{
    const QString query = trigramQuery(keyword);
    if (query.isEmpty() || accounts.size() > kMaxNamedAccounts)
        return {};
    sqlite3 *h = db->handle();
    QStringList numbers;
    for (qint64 account : accounts)
        numbers << QString::number(account);
    const QString ofAccounts =
        numbers.isEmpty() ? QString()
                          : "SELECT Bookingnr FROM booking WHERE kontonr IN (" + numbers.join(',')
                                + ") AND Bdato >= ?1 AND Bdato <= ?2";
    const auto count = [&](const QString &sql) {
        Dao::Statement st(h, "SELECT count(*) FROM (" + sql + " LIMIT ?4)");
        st.bind(1, from);
        st.bind(2, to);
        if (sql.contains("?3"))
            st.bind(3, query);
        st.bind(4, kMaxCandidates + 1);
        return st.step() ? sqlite3_column_int(st.get(), 0) : 0;
    };
    const QString ofTexts = "SELECT rowid AS nr FROM booking_trigram WHERE booking_trigram MATCH ?3";
    int offered = count(ofTexts);
    if (offered <= kMaxCandidates && !ofAccounts.isEmpty())
        offered += count(ofAccounts);
    if (offered > kMaxCandidates)
        return {};
    Dao::Statement st(h, "SELECT b.Bookingnr, b.Bdato, b.bstart, b.bslut, b.kontonr, b.Lokalenr, "
                         "b.Beskrivelse FROM (" + ofTexts
                             + (ofAccounts.isEmpty() ? QString() : " UNION " + ofAccounts)
                             + ") AS c CROSS JOIN booking AS b ON b.Bookingnr = c.nr "
                               "WHERE b.Bdato >= ?1 AND b.Bdato <= ?2 AND "
                               "search_listed(b.Lokalenr, b.Bookingnr, b.Beskrivelse, b.kontonr) "
                               "ORDER BY b.Bdato, b.bstart, b.Bookingnr");
    st.bind(1, from);
    st.bind(2, to);
    st.bind(3, query);
    return st;
}

// How many fills the source keeps what they found for.
constexpr size_t kMostRecent = 4;

bool sameScope(const SearchFill::Criteria &a, const SearchFill::Criteria &b)
{
    return a.kinds == b.kinds && a.from == b.from && a.to == b.to
           && a.dateFormat == b.dateFormat;
}

// The rows of the criteria from what an earlier fill of the same period and kinds found, where
// that tells them: the rows of the same keyword, or of a keyword that the new one holds when that
// fill listed every booking it found (fewer than the most), whose rows that hold the new keyword
// are then the new rows, in their order. False when none tells.
bool fromRecent(const Source &source, const SearchFill::Criteria &c, SearchFill::Outcome &out)
{
    const SearchFill::Outcome *narrower = nullptr;
    for (const SearchFill::Outcome &r : source.recent) {
        if (!sameScope(r.criteria, c))
            continue;
        if (r.criteria.keyword == c.keyword) {
            out.rows = r.rows;
            out.bookingnrs = r.bookingnrs;
            return true;
        }
        if (r.rows.size() < ListFill::kMaxRows
            && c.keyword.contains(r.criteria.keyword, Qt::CaseInsensitive)
            && (!narrower || r.criteria.keyword.size() > narrower->criteria.keyword.size()))
            narrower = &r;
    }
    if (!narrower)
        return false;
    const KeywordMatch match(c.keyword);
    for (qsizetype i = 0; i < narrower->rows.size(); ++i) {
        const QStringList &cells = narrower->rows.at(i);
        if (match.number(narrower->bookingnrs.at(i)) || match.holds(cells.at(2))
            || match.holds(cells.at(5))) {
            out.rows.append(cells);
            out.bookingnrs.append(narrower->bookingnrs.at(i));
        }
    }
    return true;
}

void remember(Source &source, const SearchFill::Outcome &outcome)
{
    auto &recent = source.recent;
    recent.erase(std::remove_if(recent.begin(), recent.end(),
                                [&](const SearchFill::Outcome &r) {
                                    return sameScope(r.criteria, outcome.criteria)
                                           && r.criteria.keyword == outcome.criteria.keyword;
                                }),
                 recent.end());
    recent.push_front(outcome);
    if (recent.size() > kMostRecent)
        recent.pop_back();
}

// One fill on the fill's thread: the rows of the criteria, read through the source. Stops
// early once another fill is wanted (what it found by then is of no use). Throws DbError.
void fillRows(Source &source, const SearchFill::Criteria &c, SearchFill::Outcome &out)
{
    if (fromRecent(source, c, out))
        return;

    // The rows of searchforny: the period's bookings in its order, read from the index of the
    // bookings by day alone. The kind and name of each item and the name of each account are
    // joined here; SQLite runs the filter on each booking, so only the listed ones come back.
    Filter &filter = source.filter;
    filter.match = KeywordMatch(c.keyword);
    filter.items.clear();
    for (auto it = source.items.cbegin(); it != source.items.cend(); ++it) {
        if (std::find(c.kinds.begin(), c.kinds.end(), it->kind) != c.kinds.end())
            filter.items.insert(it.key(), it->name);
    }
    filter.namedAccounts.clear();
    if (!filter.match.empty()) {
        for (auto it = source.accounts.cbegin(); it != source.accounts.cend(); ++it) {
            if (filter.match.holds(*it))
                filter.namedAccounts.insert(it.key());
        }
    }

    // Rows come by day and many share a time: each text is formatted once per fill.
    QHash<int32_t, QString> days;
    QHash<int32_t, QString> times;
    auto cached = [](QHash<int32_t, QString> &cache, int32_t key, auto format) {
        auto it = cache.constFind(key);
        if (it == cache.constEnd())
            it = cache.insert(key, format(key));
        return *it;
    };
    auto time = [&](int32_t minutes) {
        return cached(times, minutes, [](int32_t m) {
            return Format(Extrafunktioner::MinutesToTime(m), "HH.mm");
        });
    };

    // A keyword that few bookings hold is sought in the trigram index; any other is matched
    // against every booking of the period, in its order, until the list is full.
    Dao::Statement narrowed = filter.match.empty()
                                  ? Dao::Statement()
                                  : source.narrowed(c.keyword, filter.namedAccounts, c.from, c.to);
    Dao::Statement &st = narrowed.isValid() ? narrowed : source.search;
    if (!narrowed.isValid()) {
        st.bind(1, c.from);
        st.bind(2, c.to);
    }
    sqlite3_stmt *row = st.get();
    while (int(out.rows.size()) < ListFill::kMaxRows && !filter.superseded() && st.step()) {
        const QString day = cached(days, int32_t(sqlite3_column_int64(row, 1)), [&](int32_t d) {
            return Format(DayNumberToDate(d), c.dateFormat);
        });
        const QString account = sqlite3_column_type(row, 4) == SQLITE_NULL
                                    ? QString()
                                    : source.accounts.value(sqlite3_column_int64(row, 4));
        out.rows.append({day, filter.items.value(sqlite3_column_int64(row, 5)),
                         columnText(row, 6), time(int32_t(sqlite3_column_int64(row, 2))),
                         time(int32_t(sqlite3_column_int64(row, 3))), account});
        out.bookingnrs.append(int(sqlite3_column_int64(row, 0)));
    }
    st.reset();   // ends the read, which would keep other connections from writing
}

} // namespace

// What the two threads share. The fill's thread takes the newest request and leaves the rest.
struct SearchFill::Shared
{
    struct Request
    {
        Criteria criteria;
        quint64 generation = 0;
    };
    std::mutex lock;
    std::condition_variable wake;
    std::optional<Request> next;
    bool stopping = false;
    std::atomic<quint64> wanted{0};   // the generation of the fill wanted now
};

namespace {

// The fills of the program. When it ends without its event loop and its windows (std::exit),
// the fills still there are stopped and waited for before what they use is torn down. Kept for
// the program's whole life: a form may still be destroyed at its very end.
struct Fills
{
    std::mutex lock;
    std::vector<SearchFill *> all;
};

Fills &fills();

void stopAll()
{
    Fills &f = fills();
    std::vector<SearchFill *> left;
    {
        std::lock_guard<std::mutex> hold(f.lock);
        left = f.all;
    }
    for (SearchFill *fill : left)
        fill->stop();
}

Fills &fills()
{
    static Fills *const fills = [] {
        auto *made = new Fills;
        std::atexit(stopAll);
        return made;
    }();
    return *fills;
}

} // namespace

SearchFill::SearchFill(Handler handler, QObject *parent)
    : QObject(parent), m_handler(std::move(handler)), m_shared(std::make_unique<Shared>())
{
    Fills &all = fills();
    std::lock_guard<std::mutex> hold(all.lock);
    all.all.push_back(this);
}

SearchFill::~SearchFill()
{
    {
        Fills &all = fills();
        std::lock_guard<std::mutex> hold(all.lock);
        all.all.erase(std::remove(all.all.begin(), all.all.end(), this), all.all.end());
    }
    stop();
}

void SearchFill::stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> hold(m_shared->lock);
        m_shared->stopping = true;
        m_shared->next.reset();
        m_shared->wanted.store(++m_generation);
    }
    m_shared->wake.notify_one();
    m_thread.join();
    m_running = false;
}

void SearchFill::start(const Criteria &criteria)
{
    {
        std::lock_guard<std::mutex> hold(m_shared->lock);
        if (m_shared->stopping)
            return;
        m_shared->next = Shared::Request{criteria, ++m_generation};
        m_shared->wanted.store(m_generation);
    }
    m_running = true;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { work(); });
    else
        m_shared->wake.notify_one();
}

void SearchFill::cancel()
{
    {
        std::lock_guard<std::mutex> hold(m_shared->lock);
        m_shared->next.reset();
        m_shared->wanted.store(++m_generation);
    }
    m_running = false;
}

void SearchFill::work()
{
    // Made, used and closed on this thread only.
    std::unique_ptr<Source> source;
    Shared &shared = *m_shared;
    for (;;) {
        Shared::Request request;
        {
            std::unique_lock<std::mutex> hold(shared.lock);
            shared.wake.wait(hold, [&] { return shared.stopping || shared.next; });
            if (shared.stopping)
                break;
            request = std::move(*shared.next);
            shared.next.reset();
        }
        const auto superseded = [&] { return shared.wanted.load() != request.generation; };
        auto outcome = std::make_shared<Outcome>();
        outcome->criteria = request.criteria;
        try {
            if (source && !source->reads(request.criteria.path))
                source.reset();
            if (!source)
                source = std::make_unique<Source>(request.criteria.path);
            source->filter.wanted = &shared.wanted;
            source->filter.generation = request.generation;
            fillRows(*source, request.criteria, *outcome);
            if (!superseded())
                remember(*source, *outcome);
        } catch (const Dao::DbError &e) {
            // A fill stopped for a newer one keeps its connection and what it has cached.
            if (!(superseded() && (e.code() & 0xff) == SQLITE_INTERRUPT)) {
                outcome->error = e;
                source.reset();   // a fill that fails keeps no connection
            }
        } catch (const std::exception &e) {
            outcome->error = Dao::DbError(QString::fromLocal8Bit(e.what()));
            source.reset();
        }
        if (superseded())
            continue;
        if (outcome->error) {
            outcome->rows.clear();
            outcome->bookingnrs.clear();
        }
        const quint64 generation = request.generation;
        QMetaObject::invokeMethod(
            this, [this, outcome, generation] { deliver(outcome, generation); },
            Qt::QueuedConnection);
    }
}

void SearchFill::deliver(const std::shared_ptr<const Outcome> &outcome, quint64 generation)
{
    if (generation != m_generation)
        return;   // superseded or dropped after it ended
    m_running = false;
    m_handler(*outcome);
}

QString SearchFill::SearchSql()
{
    return QStringLiteral(
        "SELECT Bookingnr, Bdato, bstart, bslut, kontonr, Lokalenr, Beskrivelse FROM booking "
        "WHERE Bdato >= :from AND Bdato <= :to "
        "AND search_listed(Lokalenr, Bookingnr, Beskrivelse, kontonr) "
        "ORDER BY Bdato, bstart, Bookingnr");
}

bool SearchFill::Matches(const QString &keyword, int32_t bookingnr, const QVariant &title,
                         const QVariant &account)
{
    auto holds = [&](const QVariant &v) {
        return !v.isNull() && v.toString().contains(keyword, Qt::CaseInsensitive);
    };
    return (QLatin1Char(' ') + QString::number(bookingnr)).contains(keyword, Qt::CaseInsensitive)
           || holds(title) || holds(account);
}
