/*
 * Checks that a spreadsheet program can be started on a workbook, watched and ended, and that
 * drive mapping reports itself as unsupported away from Windows. A shell script plays the program
 * and records its argument in a file, which the test reads back. Both tests that depend on the
 * platform skip themselves on Windows.
 */
#include "platform/office/NetworkDrive.h"
#include "platform/office/Spreadsheet.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void spreadsheetProgramIsStartedAndEnded();
    void spreadsheetOpenFailures();
    void driveMappingNotAvailableHere();
};

void DesktopTest::spreadsheetProgramIsStartedAndEnded()
{
#ifdef _WIN32
    QSKIP("uses a shell script as the spreadsheet program");
#else
    QTemporaryDir dir;
    const QString workbook = dir.filePath(QStringLiteral("rview_ger_SONG_20240101-20240131.xls"));
    testsupport::writeFile(workbook, "xls");
    const QString program = dir.filePath(QStringLiteral("sheet"));
    // The script notes the path it was given and then stays alive. With exec, sleep takes over the
    // shell's process, so ending the started process leaves no child behind.
    testsupport::writeFile(program, QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexec sleep 60\n")
                                        .arg(dir.filePath(QStringLiteral("opened.txt")))
                                        .toLocal8Bit());
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);

    auto app = office::SpreadsheetProgram::open(workbook, program);
    QVERIFY(app->held());
    // The program runs on its own time; the trailing newline shows that echo has finished writing,
    // not just created the file.
    QTRY_VERIFY_WITH_TIMEOUT(testsupport::readFile(dir.filePath(QStringLiteral("opened.txt"))).endsWith('\n'), 5000);
    QCOMPARE(testsupport::readFile(dir.filePath(QStringLiteral("opened.txt"))).trimmed(), workbook.toLocal8Bit());
    QVERIFY(app->isRunning());
    QVERIFY(app->quit());
    QVERIFY(!app->isRunning());
#endif
}

void DesktopTest::spreadsheetOpenFailures()
{
    QTemporaryDir dir;
    const QString workbook = dir.filePath(QStringLiteral("a.xls"));
    QVERIFY_THROWS_EXCEPTION(office::Error, office::SpreadsheetProgram::open(workbook, QStringLiteral("sheet")));
    // The first call had no workbook to open. Now it exists, so the missing program alone has to
    // cause the error.
    testsupport::writeFile(workbook, "xls");
    QVERIFY_THROWS_EXCEPTION(office::Error,
                             office::SpreadsheetProgram::open(workbook, dir.filePath(QStringLiteral("no-such-program"))));
}

void DesktopTest::driveMappingNotAvailableHere()
{
#ifdef _WIN32
    QSKIP("Windows maps drives for real");
#else
    QVERIFY(!office::driveMappingAvailable());
    for (const office::DriveResult& r : {office::mapNetworkDrive(QStringLiteral("S:"), QStringLiteral("\\\\SALES\\share")),
                                         office::unmapNetworkDrive(QStringLiteral("S:"), true)}) {
        QVERIFY(!r.ok());
        QCOMPARE(r.code, office::kDriveNotSupported);
        QVERIFY(!r.message.isEmpty());
    }
#endif
}

QTEST_GUILESS_MAIN(DesktopTest)
#include "tst_desktop.moc"
