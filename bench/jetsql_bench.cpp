// Times the Jet translator on long statements: each case repeats a piece of text up to 10,000
// and 40,000 characters, so a time that grows faster than the length shows at once. Like's
// patterns are timed at 10,000 and 100,000 characters, each under a bound of kLikeBoundMs.
//   cmake --build <build> --target jetsql_bench && <build>/bench/jetsql_bench

#include "platform/db/jetfunctions.h"
#include "platform/db/jetsql.h"
#include "reports/receipt.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct Piece
{
    const char *name;
    const char *head;
    const char *unit;
    const char *tail;
    const char *close = "";   // written once for each unit after the tail
};

const Piece pieces[] = {
    {"division", "SELECT ", "1/", "1"},
    {"concatenation", "SELECT ", "a & ", "b"},
    {"concatenations", "SELECT ", "a & b = ", "c"},
    {"nesting", "SELECT ", "(1 & ", "1", ")"},
    {"like", "SELECT * FROM t WHERE ", "x Like 'a*' Or ", "y Like 'b?'"},
    {"update", "UPDATE t SET ", "t.a = 1, ", "t.b = 2"},
    {"words", "SELECT ", "Date() + True Mod a!b + ", "0"},
    {"distinctrow", "SELECT ", "DISTINCTROW ", "1"},
    {"strings", "SELECT ", "\"a\" & #1/2/2026# & ", "'b'"},
};

QString longText(const Piece &p, int length)
{
    QString text = QString::fromUtf8(p.head);
    const QString unit = QString::fromUtf8(p.unit);
    const QString close = QString::fromUtf8(p.close);
    int units = 0;
    while (text.size() + (units + 1) * (unit.size() + close.size()) <= length)
        ++units;
    return text + unit.repeated(units) + QString::fromUtf8(p.tail) + close.repeated(units);
}

void BM_Translate(benchmark::State &state, const Piece &p)
{
    const QString text = longText(p, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Dao::JetSql::toSqlite(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}

// The single receipt's statement as the program runs it.
void BM_TranslateReceipt(benchmark::State &state)
{
    const QString receipt = Receipt::Query(Receipt::Of::Booking, 1234);
    for (auto _ : state)
        benchmark::DoNotOptimize(Dao::JetSql::toSqlite(receipt));
}

// Like's patterns made of one piece repeated: "[" that no "]" closes, "[!" and "[a-" alike,
// and the other wildcards.
const char *const likePieces[] = {"[", "[!", "[a-", "*", "?", "#", "[a]"};

// One match of a pattern of that many characters, by the function the translated Like calls.
// The pattern is bound anew each time, so that it is read each time.
constexpr double kLikeBoundMs = 50;

void BM_Like(benchmark::State &state, const char *piece)
{
    const QByteArray unit(piece);
    QByteArray pattern = unit.repeated(int(state.range(0) / unit.size()));
    const QByteArray text = "Chess club [a] 2026";
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    Dao::registerJetFunctions(db);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT jet_like(?1, ?2)", -1, &st, nullptr);
    const auto once = [&] {
        sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
        benchmark::DoNotOptimize(sqlite3_step(st));
        sqlite3_reset(st);
    };
    QElapsedTimer first;
    first.start();
    once();
    const double ms = double(first.nsecsElapsed()) / 1e6;
    if (ms > kLikeBoundMs)
        state.SkipWithError(qPrintable(QString("one match took %1 ms, over the bound of %2 ms")
                                           .arg(ms)
                                           .arg(kLikeBoundMs)));
    else
        for (auto _ : state)
            once();
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetBytesProcessed(state.iterations() * pattern.size());
}

const int registered = [] {
    for (const Piece &p : pieces)
        benchmark::RegisterBenchmark((std::string("BM_Translate/") + p.name).c_str(),
                                     BM_Translate, p)
            ->Arg(10000)
            ->Arg(40000)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TranslateReceipt", BM_TranslateReceipt)
        ->Unit(benchmark::kMicrosecond);
    for (const char *piece : likePieces)
        benchmark::RegisterBenchmark((std::string("BM_Like/") + piece).c_str(), BM_Like, piece)
            ->Arg(10000)
            ->Arg(100000)
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
