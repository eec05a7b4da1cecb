// Scan and seek speed of the table engine on a 100,000-record table with Korean text,
// numbers and dates, beside shapelib's DBF reader and python3-dbf on the same file.
#include "platform/tables/KeyExpression.h"
#include "platform/tables/Table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#ifdef HAVE_SHAPELIB
#include <shapefil.h>
#endif

using namespace tables;

namespace {

// Writes one table of generated records and reads it with the table engine, with shapelib where it
// was built in, and with a Python script run as a separate process. The scan functions return
// records per second and hand back a checksum of what they read. Afterwards the engine builds an
// order on CODE and looks up random keys in it. The exit code depends on those lookups alone: 0
// only when each key was found.
constexpr int kRecords = 100000;
constexpr int kSeeks = 20000;
constexpr int kRounds = 5;

const char16_t* const kNames[] = {u"똠방각하 레미콘", u"서울 아스콘", u"한빛 건설", u"대한 토건", u"푸른 산업"};
const char16_t* const kSites[] = {u"경기도 화성시 봉담읍 현장", u"충청남도 천안시 동남구", u"부산 강서구 명지동 공사현장"};

QString makeTable(const QString& dir)
{
    QString path = dir + QStringLiteral("/SCAN.DBF");
    Structure s{{"CODE", FieldType::Character, 8, 0},   {"NAME", FieldType::Character, 30, 0},
                {"SITE", FieldType::Character, 40, 0},  {"QTY", FieldType::Numeric, 10, 2},
                {"PRICE", FieldType::Numeric, 12, 0},   {"DDATE", FieldType::Date, 8, 0},
                {"OK", FieldType::Logical, 1, 0}};
    // The records are collected in memory first, so the file is written by a single appendFrom()
    // call.
    MemoryCursor rows(s);
    // A fixed seed gives the same quantities and prices on each run.
    QRandomGenerator rng(7);
    for (int i = 0; i < kRecords; ++i) {
        // 7919 shares no factor with 100000, so the codes from K000000 to K099999 each occur once,
        // in scattered order: record 1 gets K007919, record 13 gets K002947. The seeks in main()
        // count on this, so a new record count must keep that property.
        rows.appendRow({QStringLiteral("K%1").arg((i * 7919) % kRecords, 6, 10, QLatin1Char('0')),
                        QStringLiteral("%1 %2").arg(QString::fromUtf16(kNames[i % 5])).arg(i),
                        QString::fromUtf16(kSites[i % 3]),
                        QVariant::fromValue(Decimal(rng.bounded(10000000), 2)),
                        QVariant::fromValue(Decimal(rng.bounded(100000000), 0)),
                        QDate(2020, 1, 1).addDays(i % 2000), i % 3 == 0});
    }
    Table::create(path, s);
    // The table handle is a temporary that ends with this statement, so the exclusive opening is
    // over before the path is returned.
    Table::open(path, OpenMode::Exclusive)->appendFrom(rows);
    return path;
}

double engineScan(const QString& path, qint64* checksum)
{
    // The table is opened before the timer starts, here and in the shapelib version, so both rates
    // cover reading alone.
    auto t = Table::open(path);
    QElapsedTimer timer;
    timer.start();
    qint64 sum = 0;
    int n = 0;
    const int fields = t->fieldCount();
    t->scan([&](Cursor& c) {
        for (int f = 0; f < fields; ++f) {
            QVariant v = c.value(f);
            // Text adds its length in characters and any other type adds 1, so each decoded value
            // is used.
            sum += v.typeId() == QMetaType::QString ? v.toString().size() : 1;
        }
        ++n;
    });
    double secs = timer.nsecsElapsed() / 1e9;
    *checksum = sum;
    return n / secs;
}

#ifdef HAVE_SHAPELIB
double shapelibScan(const QString& path, qint64* checksum)
{
    DBFHandle h = DBFOpen(path.toLocal8Bit().constData(), "rb");
    // A rate of 0 cannot win the maximum in main(), and the ratio line there checks for it before
    // dividing.
    if (!h) return 0;
    QElapsedTimer timer;
    timer.start();
    qint64 sum = 0;
    const int n = DBFGetRecordCount(h), fields = DBFGetFieldCount(h);
    for (int r = 0; r < n; ++r) {
        if (DBFIsRecordDeleted(h, r)) continue;
        // These are raw bytes, so Korean text counts for more here than in the engine's sum, and
        // the two checksums are not comparable.
        for (int f = 0; f < fields; ++f) sum += qint64(std::strlen(DBFReadStringAttribute(h, r, f)));
    }
    double secs = timer.nsecsElapsed() / 1e9;
    DBFClose(h);
    *checksum = sum;
    return n / secs;
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    QString path = makeTable(dir.path());
    std::printf("table: %d records, %lld bytes, written in %.2f s\n", kRecords,
                static_cast<long long>(QFileInfo(path).size()), timer.elapsed() / 1000.0);

    // Rounds alternate between the readers, so that a busy machine slows both alike.
    double best = 0, shp = 0;
    qint64 sum = 0, shpSum = 0;
    for (int i = 0; i < kRounds; ++i) {
        // The figures are rates, so the best round is the largest, not the smallest.
        best = std::max(best, engineScan(path, &sum));
#ifdef HAVE_SHAPELIB
        shp = std::max(shp, shapelibScan(path, &shpSum));
#endif
    }
    std::printf("%-28s %12.0f records/s (every field, text decoded)\n", "engine scan", best);

#ifdef HAVE_SHAPELIB
    std::printf("%-28s %12.0f records/s (every field as raw text)\n", "shapelib DBFRead*", shp);
    std::printf("%-28s %12.2f x\n", "engine / shapelib", shp > 0 ? best / shp : 0.0);
#else
    std::printf("%-28s not built (libshp-dev missing)\n", "shapelib DBFRead*");
#endif

    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(PYTHON_SCAN_SCRIPT), path});
    // The script has two minutes and must also exit with 0. A failure is only printed and does not
    // change the exit code.
    if (py.waitForFinished(120000) && py.exitCode() == 0) {
        // The script's first word is the record count and its second the rate. value() returns an
        // empty string for a missing word, so short output prints as 0 and does not fail.
        QStringList parts = QString::fromUtf8(py.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
        std::printf("%-28s %12.0f records/s (%s records read)\n", "python3-dbf", parts.value(1).toDouble(),
                    qPrintable(parts.value(0)));
    } else {
        std::printf("%-28s failed: %s\n", "python3-dbf", py.readAllStandardError().constData());
    }

    auto t = Table::open(path);
    timer.restart();
    t->setOrder(QStringLiteral("CODE"));
    // Moving to the top is timed too, so work that setOrder() may leave until the first move is
    // included.
    t->goTop();
    std::printf("%-28s %12.3f s\n", "order on CODE built", timer.nsecsElapsed() / 1e9);
    // Keys are drawn from 0 to 99999, the range the table fills completely, so a miss points to
    // the order or the seek and not to the data.
    QRandomGenerator rng(11);
    int found = 0;
    timer.restart();
    for (int i = 0; i < kSeeks; ++i)
        found += t->seek(QStringLiteral("K%1").arg(rng.bounded(kRecords), 6, 10, QLatin1Char('0')), false) ? 1 : 0;
    double secs = timer.nsecsElapsed() / 1e9;
    std::printf("%-28s %12.0f seeks/s (%d of %d found)\n", "engine seek", kSeeks / secs, found, kSeeks);
    return found == kSeeks ? 0 : 1;
}
