#pragma once

#include "platform/db/dberror.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

// The search's fill on a thread and a connection of its own, so that the typing never waits for
// it: the bookings of a period and of chosen resource kinds whose number, title or account name
// hold a keyword, in the order of the stored query searchforny, at most 2000, each with the texts
// of its cells. A newer fill supersedes the one that runs, which stops where it stands and
// delivers nothing; what the newest one found comes to the handler on the thread that made the
// SearchFill, in its event loop. Its connection is made, used and closed on its own thread
// only, and the thread ends when the SearchFill is destroyed.
class SearchFill final : public QObject
{
    Q_OBJECT
public:
    struct Criteria
    {
        QString path;                   // the bookingfile
        QString keyword;
        std::array<qint64, 3> kinds{};  // the accepted values of the item's gruppeart
        int32_t from = 0;               // the period, as day numbers
        int32_t to = 0;
        QString dateFormat;             // of the Date column
    };
    struct Outcome
    {
        Criteria criteria;
        QList<QStringList> rows;   // the cells: Date, Resource, Booking, From, To, Account
        QList<int> bookingnrs;     // of each row
        std::optional<Dao::DbError> error;   // the fill failed; there are no rows
    };
    using Handler = std::function<void(const Outcome &)>;

    explicit SearchFill(Handler handler, QObject *parent = nullptr);
    // Stops the fill that runs and waits for its thread to end.
    ~SearchFill() override;

    // Starts a fill by these criteria in place of any other not yet delivered.
    void start(const Criteria &criteria);
    // Drops the fill that runs: nothing is delivered.
    void cancel();
    // A fill was started and has been neither delivered nor dropped.
    bool running() const { return m_running; }
    // Stops the fill that runs and waits for the thread to end; no fill starts after it.
    void stop();

    // The statement that reads the bookings of the period bound as :from, :to that the fill's
    // function search_listed(Lokalenr, Bookingnr, Beskrivelse, kontonr) lists, in the order of
    // the stored query searchforny, with the columns the rows need. The fill joins items and
    // accounts itself.
    static QString SearchSql();
    // Whether a booking is found by the keyword: the keyword occurs in the booking number
    // (as text with one leading blank), the title or the account name, without regard to
    // case (also of letters such as æ, ø, å). A Null title or account name holds nothing.
    static bool Matches(const QString &keyword, int32_t bookingnr, const QVariant &title,
                        const QVariant &account);

private:
    struct Shared;
    void work();
    void deliver(const std::shared_ptr<const Outcome> &outcome, quint64 generation);

    Handler m_handler;
    std::unique_ptr<Shared> m_shared;
    std::thread m_thread;
    quint64 m_generation = 0;   // of the newest fill started or dropped
    bool m_running = false;
};
