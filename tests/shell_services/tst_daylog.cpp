/*
 * Checks that log lines from several callers collect in one day file, and that a delay holds up
 * the event loop. init gives a test a fresh folder, context and log name; editlog then appends to
 * the file named in state.lcsefname, with the time of the fixed clock in front. The expected text
 * is compared as raw CP949 bytes with CRLF line ends.
 */
#include "context/AppContext.h"
#include "common/Cp949.h"
#include "shell/DayLog.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class DayLogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void twoCallersShareTheDayFile();
    void unwritableLogIsSkipped();
    void delayBlocksEvents();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    ScriptedPrompter prompter_;
    FixedClock clock_{QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))};
    std::unique_ptr<AppContext> ctx_;
};

void DayLogTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    prompter_.clear();
    ctx_ = std::make_unique<AppContext>(dir_->path(), prompter_, clock_);
    ctx_->folder.makeFolder(u"SEDBF");
    ctx_->state.lcsefname = QStringLiteral("SEDBF\\SE240305.TXT");
}

// The context goes first, before the next init replaces the folder it works in.
void DayLogTest::cleanup() { ctx_.reset(); }

void DayLogTest::twoCallersShareTheDayFile()
{
    // A console's receive event, then the reconnect notice of another screen.
    shell::editlog(*ctx_, QStringLiteral("event1 rcv:ABC->"));
    clock_.advanceSecs(3600 * 10);
    shell::editlog(*ctx_, QStringLiteral("연결끊김"));
    // An empty text still writes a line, made of the time and two blanks.
    shell::editlog(*ctx_, QString());
    const QByteArray bytes = testsupport::readFile(dir_->path() + QStringLiteral("/SEDBF/SE240305.TXT"));
    const QByteArray want = QByteArray("07:08:09  event1 rcv:ABC->\r\n") + "17:08:09  " +
                            cp949::encode(u"연결끊김") + "\r\n" + "17:08:09  \r\n";
    QCOMPARE(bytes, want);
    QVERIFY(ctx_->state.noutfile.isNull());
}

void DayLogTest::unwritableLogIsSkipped()
{
    // NOFOLDER is not created, so the file cannot be opened; the call has to pass without a file,
    // a message or an exception.
    ctx_->state.lcsefname = QStringLiteral("NOFOLDER\\SE240305.TXT");
    shell::editlog(*ctx_, QStringLiteral("x"));
    QVERIFY(!QFile::exists(dir_->path() + QStringLiteral("/NOFOLDER/SE240305.TXT")));
    QVERIFY(prompter_.shown().isEmpty());
}

void DayLogTest::delayBlocksEvents()
{
    QElapsedTimer t;
    t.start();
    shell::delay_time(0);
    QVERIFY(t.elapsed() < 50);

    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    t.restart();
    shell::delay_time(0.2);
    QVERIFY(t.elapsed() >= 200);
    QVERIFY(!fired);  // the timer waits for the loop
    QCoreApplication::processEvents();
    QVERIFY(fired);
}

QTEST_GUILESS_MAIN(DayLogTest)
#include "tst_daylog.moc"
