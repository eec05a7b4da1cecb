/*
 * Checks what happens when a step of the program throws: the text of the error box, the answer to
 * it, and what runs afterwards. ErrorGuard catches the error and shows the box through a prompter
 * whose answers are queued beforehand. Yes gives up the failed step alone, while No calls the
 * shutdown function once and silences later boxes. The timer tests install a guard in the running
 * application, so that errors thrown inside event handlers take the same path.
 */
#include "common/Prompter.h"
#include "platform/tables/Cursor.h"
#include "shell/screens/GuardedApplication.h"

#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

// Lets the enum be a column of a test table and be fetched from it.
Q_DECLARE_METATYPE(prompt::Buttons)

using shell::ErrorGuard;

class ErrorTests : public QObject {
    Q_OBJECT
private slots:
    void boxText_data();
    void boxText();
    void boxShownAsYesNoWarning();
    void guardYesAbandonsOnlyTheStep();
    void guardNoRunsShutdown();
    void guardReportsUnknownThrows();
    void timerErrorNextTickRuns_data();
    void timerErrorNextTickRuns();
    void timerErrorNoShutsDownFromModal();
};

void ErrorTests::boxText_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");

    // The source line is trimmed at both ends, so "  x = y + 1  " appears as "x = y + 1". Lines
    // are separated by a bare carriage return.
    QTest::newRow("number 12")
        << 12 << "Variable not found" << "  x = y + 1  " << "SONG_CHUL" << 37
        << QStringLiteral("이 상  번 호: 12\r이 상  내 용: Variable not found\r발 생  라 인: x = y + 1\r"
                          "행   번   호: 37\r프로그램이름: SONG_CHUL\r\r계속 하시겠습니까?");
    QTest::newRow("empty source line")
        << 1 << "테이블 없음" << "" << "rodod" << 0
        << QStringLiteral("이 상  번 호: 1\r이 상  내 용: 테이블 없음\r발 생  라 인: \r"
                          "행   번   호: 0\r프로그램이름: rodod\r\r계속 하시겠습니까?");
    // A source line of blanks trims to nothing, and an empty message or program still keeps its
    // label, so the box has the same shape.
    QTest::newRow("blank source line")
        << 1526 << "" << "   " << "" << 5
        << QStringLiteral("이 상  번 호: 1526\r이 상  내 용: \r발 생  라 인: \r"
                          "행   번   호: 5\r프로그램이름: \r\r계속 하시겠습니까?");
}

void ErrorTests::boxText()
{
    QFETCH(int, number);
    QFETCH(QString, message);
    QFETCH(QString, source);
    QFETCH(QString, program);
    QFETCH(int, line);
    QFETCH(QString, text);
    const QString built = shell::errorBoxText(number, message, source, program, line);
    QCOMPARE(built, text);
    // Five labelled lines, one empty line and the question make seven pieces, split at six
    // carriage returns.
    QCOMPARE(built.split(u'\r').size(), 7);
}

void ErrorTests::boxShownAsYesNoWarning()
{
    ScriptedPrompter p;
    // Answers are used up in the order queued: the first call gets Yes and returns true, the
    // second gets No and returns false.
    p.yes().no();
    QVERIFY(shell::err_chk(p, 12, "m", "s", "p", 3));
    QVERIFY(!shell::err_chk(p, 12, "m", "s", "p", 3));
    QCOMPARE(p.shown().size(), 2);
    QCOMPARE(p.last().title, QStringLiteral("에러 발생"));
    QCOMPARE(p.last().buttons, prompt::Buttons::YesNo);
    QCOMPARE(p.last().icon, prompt::Icon::Exclamation);
}

void ErrorTests::guardYesAbandonsOnlyTheStep()
{
    ScriptedPrompter p;
    p.yes();
    int shutdowns = 0;
    ErrorGuard guard(p, [&] { ++shutdowns; });
    int reached = 0;
    // Must name the line of the throw, two lines further down. A line added or removed between
    // them needs the 2 changed.
    const int raisedAt = __LINE__ + 2;
    const bool ran = guard.run("db_open", "open local views", [&] {
        throw tables::Error(QStringLiteral("MADBF\\HOCHING.DBF 없음"), tables::errors::File);
        ++reached;
    });
    // False means the step did not finish, even though the answer was Yes.
    QVERIFY(!ran);
    QVERIFY(guard.run("db_open", "next step", [&] { ++reached; }));
    // The count comes from the second step; the first was left at its throw.
    QCOMPARE(reached, 1);
    QCOMPARE(shutdowns, 0);
    QCOMPARE(p.shown().size(), 1);
    // The error's own number, and where in the code it was raised.
    QCOMPARE(p.last().text, shell::errorBoxText(tables::errors::File, QStringLiteral("MADBF\\HOCHING.DBF 없음"),
                                                QStringLiteral("open local views (tst_errors.cpp)"), QStringLiteral("db_open"),
                                                raisedAt));
}

void ErrorTests::guardNoRunsShutdown()
{
    ScriptedPrompter p;
    p.no();
    int shutdowns = 0;
    ErrorGuard guard(p, [&] { ++shutdowns; });
    QVERIFY(!guard.run("rodod", "settings", [] { throw std::runtime_error("boom"); }));
    QCOMPARE(shutdowns, 1);
    QVERIFY(guard.shuttingDown());
    // Once shutting down, further failures show no more boxes.
    QVERIFY(!guard.run("rodod", "later", [] { throw std::runtime_error("again"); }));
    QCOMPARE(p.shown().size(), 1);
    // The second failure must not run the shutdown again.
    QCOMPARE(shutdowns, 1);
}

void ErrorTests::guardReportsUnknownThrows()
{
    ScriptedPrompter p;
    p.yes();
    ErrorGuard guard(p, {});
    // An int is no std::exception and carries neither number nor message, so the guard must catch
    // it by a general handler and show number 0.
    QVERIFY(!guard.run("prog", "step", [] { throw 42; }));
    QVERIFY(p.last().text.startsWith(QStringLiteral("이 상  번 호: 0\r")));
}

// A timer whose handler fails at its first tick: the box appears, the run goes on
// (Yes in err_chk; the plain box of the status edition, which asks nothing), and
// the next tick runs normally.
void ErrorTests::timerErrorNextTickRuns_data()
{
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("title");
    QTest::addColumn<prompt::Buttons>("buttons");
    QTest::newRow("err_chk, Yes") << false << QStringLiteral("에러 발생") << prompt::Buttons::YesNo;
    QTest::newRow("status edition, plain box") << true << QStringLiteral("오류") << prompt::Buttons::Ok;
}

void ErrorTests::timerErrorNextTickRuns()
{
    QFETCH(bool, plain);
    QFETCH(QString, title);
    QFETCH(prompt::Buttons, buttons);
    // The cast works because main builds this type as the application object; with a plain
    // QApplication it would give null.
    auto* app = qobject_cast<shell::GuardedApplication*>(qApp);
    QVERIFY(app);
    ScriptedPrompter p;
    p.yes();
    bool shutdown = false;
    ErrorGuard asking(p, [&] { shutdown = true; });
    // Built without a shutdown function, this guard shows the plain box with an OK button and goes
    // on.
    ErrorGuard telling(p);
    app->installGuard(plain ? &telling : &asking);

    QEventLoop loop;
    QTimer timer;
    // The box is expected to name the timer that failed, and this is the name it finds.
    timer.setObjectName(QStringLiteral("refreshTimer"));
    int ticks = 0;
    // The count rises before the throw, so the failing tick counts too: tick 1 throws, tick 2
    // passes and tick 3 ends the loop.
    connect(&timer, &QTimer::timeout, this, [&] {
        ++ticks;
        if (ticks == 1) throw std::runtime_error("statement failed");
        if (ticks == 3) loop.quit();
    });
    timer.start(1);
    // Ends the wait if the ticks stop coming, so the test fails on its count instead of hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    // The guards live on this function's stack. They are taken out before the checks, since a
    // failed check returns at once and would leave the application with a dangling pointer.
    app->installGuard(nullptr);

    QCOMPARE(ticks, 3);
    QVERIFY(!shutdown);
    QCOMPARE(p.shown().size(), 1);
    QCOMPARE(p.last().title, title);
    QCOMPARE(p.last().buttons, buttons);
    QVERIFY(p.last().text.contains(QStringLiteral("statement failed")));
    QVERIFY(p.last().text.contains(QStringLiteral("refreshTimer")));
}

// No ends the run from inside a modal screen: the shutdown quits every loop.
void ErrorTests::timerErrorNoShutsDownFromModal()
{
    auto* app = qobject_cast<shell::GuardedApplication*>(qApp);
    QVERIFY(app);
    ScriptedPrompter p;
    p.no();
    int shutdowns = 0;
    QEventLoop outer;
    QDialog* openDialog = nullptr;
    // The dialog runs a loop of its own inside the outer one. Quitting the outer loop alone would
    // not end dialog.exec(), so the dialog is rejected as well.
    ErrorGuard guard(p, [&] {
        ++shutdowns;
        if (openDialog) openDialog->reject();
        outer.quit();
    });
    app->installGuard(&guard);

    bool dialogReturned = false;
    // Started from the outer loop, so that the dialog's loop is truly nested in it.
    QTimer::singleShot(0, this, [&] {
        QDialog dialog;
        openDialog = &dialog;
        QTimer tick;
        connect(&tick, &QTimer::timeout, &dialog, [] { throw std::runtime_error("failed in modal"); });
        tick.start(1);
        dialog.exec();
        // Cleared before the dialog is destroyed at the end of this block, so that a later
        // shutdown cannot reach it.
        openDialog = nullptr;
        dialogReturned = true;
    });
    QTimer::singleShot(5000, &outer, &QEventLoop::quit);
    outer.exec();
    app->installGuard(nullptr);

    // Shows that control came back out of the dialog's loop, not just that the shutdown was
    // called.
    QVERIFY(dialogReturned);
    QCOMPARE(shutdowns, 1);
    QCOMPARE(p.shown().size(), 1);
}

// Written out instead of using QTEST_MAIN, because the application object must be a
// GuardedApplication. It is built before the tests, which fetch it through qApp.
int main(int argc, char** argv)
{
    shell::GuardedApplication app(argc, argv);
    ErrorTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_errors.moc"
