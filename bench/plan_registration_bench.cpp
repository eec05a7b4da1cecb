// Plan registration benchmark: a new plan of the ready-mix plan panel numbered and appended
// under the day plan file's lock (highest code of the entity + 1) on a day file of 500
// plans, beside a bare append of the same row to a copy of that file. Not a test.
// plan_registration_bench [plans] [rounds]
#include "common/WorkFolder.h"
#include "platform/tables/Table.h"
#include "readymix/DayPlanEntry.h"
#include "shell/ReadymixDayFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Leaves out the code on purpose: the numbering supplies it on one side, and the other callers
// insert their own. Only saho changes with n.
QVariantMap planRow(int n)
{
    return {{QStringLiteral("법인코드"), QStringLiteral("001")}, {QStringLiteral("공장코드"), QStringLiteral("001")},
            {QStringLiteral("scode"), QStringLiteral("1200")},   {QStringLiteral("saho"), QStringLiteral("한국건설 %1").arg(n)},
            {QStringLiteral("hcode"), QStringLiteral("0101")},   {QStringLiteral("hyun"), QStringLiteral("시청현장")},
            {QStringLiteral("bcode"), QStringLiteral("1-240")},  {QStringLiteral("bhap"), QStringLiteral("25-24-150")},
            {QStringLiteral("ye"), QStringLiteral("40.00")},     {QStringLiteral("jan"), QStringLiteral("40.00")},
            {QStringLiteral("remk"), QStringLiteral("비고")},    {QStringLiteral("hon"), 0}};
}

// Takes a copy because it sorts. For an even count it picks the upper middle value, so 200 rounds
// give the 101st. The list must not be empty, which holds because rounds is at least 1.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int plans = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 200;
    QTemporaryDir dir;
    const WorkFolder folder(dir.path());
    const QDate day(2026, 12, 26);
    shell::makeReadymixDayFiles(folder, day);
    const QString locked = folder.resolve(shell::planDayFile(day));
    {
        // Opened in a block of its own, so the table is released before the file is copied below.
        auto t = tables::Table::open(locked, tables::OpenMode::Shared);
        for (int n = 2; n <= plans; ++n) {
            QVariantMap row = planRow(n);
            row.insert(QStringLiteral("code"), n);
            t->appendRecord(row);
        }
    }
    const QString bare = dir.filePath(QStringLiteral("bare.dbf"));
    // Copied after filling, so both files start with the same plans and then grow by one row per
    // round.
    QFile::copy(locked, bare);

    auto numbered = tables::Table::open(locked, tables::OpenMode::Shared);
    auto plain = tables::Table::open(bare, tables::OpenMode::Shared);
    std::vector<double> withLock, without;
    int last = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        last = readymix::appendNumberedPlan(*numbered, QStringLiteral("001"), planRow(i));
        withLock.push_back(double(t.nsecsElapsed()) / 1000.0);
        QVariantMap row = planRow(i);
        // With 500 plans the first bare row gets 501, so the numbers follow on from the highest
        // code already in the file.
        row.insert(QStringLiteral("code"), plans + i + 1);
        // The row is complete before the clock restarts, so only the append itself counts here.
        t.restart();
        plain->appendRecord(row);
        without.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    // Where the time goes: reading every plan's number and entity, from the file's bytes as
    // the numbering does, and through the value reads as it did before.
    const int code = numbered->field(u"code"), owner = numbered->field(u"법인코드");
    // Both readings run after the append rounds, so they cover those rows as well: 500 plans and
    // 200 rounds make 700 records.
    std::vector<double> scanOnly, valueReads;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        int highest = 0;
        const tables::FieldText ours(QStringLiteral("001"));
        numbered->scanBytes([&](const tables::RecordBytes& r) {
            // The integer test comes first, so the deletion mark and the entity text are looked at
            // only for a record that would raise the maximum. Codes ascend in this file, so that
            // is the usual case here.
            const int n = r.integer(code);
            if (n > highest && !r.isDeleted() && r.trimmedIs(owner, ours)) highest = n;
        });
        scanOnly.push_back(double(t.nsecsElapsed()) / 1000.0);
        t.restart();
        highest = 0;
        // Part of the timed work, and placed before recordCount, which sets the end of the loop.
        numbered->refresh();
        for (int r = 1; r <= numbered->recordCount(); ++r)
            numbered->readRecord(r, [&](const tables::Cursor& c) {
                // Applies the same three conditions as the byte scan, so the two timings differ in
                // how the fields are read and not in which records count.
                const int n = c.integer(code);
                if (n > highest && !c.isDeleted() && c.value(owner).toString().trimmed() == u"001") highest = n;
            });
        valueReads.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    // Medians are used so that a few slow rounds, such as a delayed disk write, do not move the
    // result.
    const double a = median(withLock), b = median(without);
    std::printf("plan registration on a %d-plan day file (%d rounds, last number %d)\n", plans, rounds, last);
    std::printf("  numbered under the file lock  %9.1f us\n", a);
    std::printf("  bare append                   %9.1f us\n", b);
    std::printf("  ratio                         %9.2f x (target 2.00)\n", a / b);
    // This is the separately timed scan, not a part cut out of the numbered append, so it shows
    // about how much of that time the reading explains.
    std::printf("  of which reading the numbers  %9.1f us (every plan, as another station may have\n"
                "                                            added, deleted or renumbered one)\n", median(scanOnly));
    std::printf("  the same through value reads  %9.1f us\n", median(valueReads));
    return 0;
}
