// The plant settings record of an older station gains the designation fields at start.
#include "shell/Frame.h"
#include "shell/LocalData.h"
#include "shell/LocalTables.h"

#include "support/ContextFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QtTest>

namespace {

// Runs the script's read command on a table and returns its output lines: one for each field, then
// the record. If the script fails, its error text goes to the log and the comparison in the test
// fails.
QStringList pythonRead(const QString& path)
{
    QByteArray out, err;
    const int rc = testsupport::run(testsupport::systemPython(), {QStringLiteral(DBF_SCRIPT), "read", path}, &out, &err);
    if (rc != 0) qWarning() << "python3-dbf failed:" << err;
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

class HochingTest : public QObject {
    Q_OBJECT

private slots:
    // The old file is written before the other tables are laid out, so the start meets a record
    // that lacks the new fields. The test then compares structure, values and finally raw bytes.
    void olderRecordGainsTheDesignationsOnce()
    {
        testsupport::ContextFixture f;
        const QString path = f.dir.filePath("MADBF/HOCHING.DBF");
        QDir().mkpath(QFileInfo(path).absolutePath());
        // An older station's record, with a field of its own.
        QCOMPARE(testsupport::run(testsupport::systemPython(),
                                  {QStringLiteral(DBF_SCRIPT), "write", path,
                                   "배치수1 N(6,2); 배치수2 N(6,2); 출하자 C(20); 비고1 C(40); MixOld C(40); MixNew C(40);"
                                   "RecycleQty C(40); MixRecycle C(40); air1 N(4,1)",
                                   R"([{"배치수1":"2.50","배치수2":"3","출하자":"홍길동","MixOld":"구재 30%","air1":"4.5"}])"}),
                 0);
        shell::ensureLocalTables(f.ctx->folder);  // the other installation tables

        shell::Frame frame;
        QStringList failures;
        // A step that throws a table error is noted with its source, and true is returned so that
        // the start goes on. All such failures then show in one comparison.
        const shell::StepRunner run = [&](const QString& source, const std::function<void()>& step) {
            try {
                step();
            } catch (const tables::Error& e) {
                failures << source + ": " + e.message();
            }
            return true;
        };
        QCOMPARE(shell::db_open(*f.ctx, frame, run), shell::SetUp::Opened);
        QCOMPARE(failures, QStringList());

        const QStringList after = pythonRead(path);
        // The nine old fields keep their order, type and width, air1 included, and the five
        // designation fields follow: 9 + 5 = 14.
        QCOMPARE(after.mid(0, 14),
                 (QStringList{"배치수1 N 6 2", "배치수2 N 6 2", "출하자 C 20 0", "비고1 C 40 0", "MIXOLD C 40 0",
                              "MIXNEW C 40 0", "RECYCLEQTY C 40 0", "MIXRECYCLE C 40 0", "AIR1 N 4 1", "시멘C C 20 0",
                              "골재C C 20 0", "잔골C C 20 0", "혼화C C 20 0", "기타 C 40 0"}));
        // The ready-mix console's settings boxes.
        QCOMPARE(after.mid(14, 4), (QStringList{"AIR2 C 3 0", "YUM C 10 0", "표특 C 10 0", "모래 C 20 0"}));
        // Entry 18 is the record. Old values survive the change of structure, and the added fields
        // are blank.
        QCOMPARE(after.value(18), QStringLiteral("배치수1=2.5|배치수2=3.0|출하자=홍길동|비고1=|MIXOLD=구재 30%|MIXNEW=|"
                                                 "RECYCLEQTY=|MIXRECYCLE=|AIR1=4.5|시멘C=|골재C=|잔골C=|혼화C=|기타=|"
                                                 "AIR2=|YUM=|표특=|모래="));
        // 18 fields and one record: nothing else was added and no row was doubled.
        QCOMPARE(after.size(), 19);
        // The start also loads the stored MixOld into the program state.
        QCOMPARE(f.ctx->state.smixold, QStringLiteral("구재 30%"));
        // This edit would be lost if a second start rebuilt the record.
        f.ctx->data().area(9)->replace(u"골재c", "파주");

        // A second start finds every field and leaves the file as it is.
        const QByteArray before = testsupport::readFile(path);
        // Closing the areas first makes the next db_open start as a fresh program would.
        f.ctx->data().closeAll();
        QCOMPARE(shell::db_open(*f.ctx, frame, run), shell::SetUp::Opened);
        QCOMPARE(failures, QStringList());
        QCOMPARE(testsupport::readFile(path), before);
        QCOMPARE(f.ctx->data().area(9)->trimmed(u"골재c"), QStringLiteral("파주"));
        // Neither start may trouble the user with a box.
        QCOMPARE(f.prompter.shown().size(), 0);
    }
};

QTEST_GUILESS_MAIN(HochingTest)
#include "tst_hoching.moc"
