/*
 * Covers the spreadsheet export, the opening of the workbook, zip packing and the mapping of a
 * network drive, with real files in a temporary folder. Export tests put a cursor into a work
 * area, select it and call make_excel, which leaves the workbook's relative name in an ExcelExport
 * that 엑셀파일열기 reads afterwards. Results are checked from outside: a Python script reads the
 * workbook, a shell script acts as the spreadsheet program, and recording functions take the place
 * of the drive calls. prompter_ supplies the answers and keeps the boxes shown.
 */
#include "context/AppContext.h"
#include "platform/office/NetworkDrive.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/ExcelExport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using tables::FieldType;

namespace {

// A row lists its values in the order of the three columns. An empty list gives a cursor with a
// structure but no records, which exports as headings alone.
std::unique_ptr<tables::MemoryCursor> report(const QList<QVariantList>& rows)
{
    auto c = std::make_unique<tables::MemoryCursor>(
        tables::Structure{{QStringLiteral("거래처명"), FieldType::Character, 20, 0},
                          {QStringLiteral("LUBE"), FieldType::Numeric, 8, 2},
                          {QStringLiteral("CONO"), FieldType::Numeric, 4, 0}});
    for (const QVariantList& r : rows) c->appendRow(r);
    c->goTop();
    return c;
}

// Runs read_xls.py on the workbook and takes the rows array from the JSON it prints. A failed run
// warns with the script's error output; without valid JSON the array is empty, so the row counts
// in the tests fail.
QJsonArray readBack(const QString& path)
{
    QByteArray out, err;
    const int rc = testsupport::run(testsupport::systemPython(), {QStringLiteral(SERVICES_TEST_DIR "/read_xls.py"), path},
                                    &out, &err);
    if (rc != 0) qWarning() << err;
    const QJsonObject o = QJsonDocument::fromJson(out).object();
    return o.value(QStringLiteral("rows")).toArray();
}

}  // namespace

class ExportTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { ctx_.reset(); }
    void workAreaIsExportedAndReadBack();
    void emptyAreaAndReplacement();
    void missingFolderIsAnError();
    void workbookIsOpenedAndEnded();
    void folderIsPackedAndUnpacked();
    void drivesAreMapped_data();
    void drivesAreMapped();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    ScriptedPrompter prompter_;
    FixedClock clock_{QDateTime(QDate(2024, 2, 1), QTime(9, 0))};
    std::unique_ptr<AppContext> ctx_;
};

void ExportTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    prompter_.clear();
    ctx_ = std::make_unique<AppContext>(dir_->path(), prompter_, clock_);
    ctx_->folder.makeFolder(u"Excel");
    // These three values go into the file name. One date is a real date and the other is text with
    // dots, yet both must come out as eight digits, here 20240101 and 20240131.
    ctx_->state.finame = QStringLiteral("ger_SONG");
    ctx_->state.start_date = DateOrText::ofDate(QDate(2024, 1, 1));
    ctx_->state.end_date = DateOrText::ofText(QStringLiteral("2024.01.31"));
}

void ExportTest::workAreaIsExportedAndReadBack()
{
    // A second open area with no rows shows that the export takes the selected area 5 and leaves
    // it selected.
    ctx_->data().open(3, QStringLiteral("other"), report({}));
    ctx_->data().open(5, QStringLiteral("rep"), report({{QStringLiteral("(주)한빛건설"), 12.5, 7},
                                                       {QStringLiteral("O'Neil 상사"), 0.25, 1234}}));
    ctx_->data().select(5);
    shell::ExcelExport state;
    shell::make_excel(*ctx_, state, QStringLiteral("rview"));

    // The name is put together from the argument, finame and the period. It stays relative, with a
    // backslash, and folder.resolve turns it into a path that can be opened.
    QCOMPARE(state.excelfilename, QStringLiteral("Excel\\rview_ger_SONG_20240101-20240131.xls"));
    QVERIFY(QFile::exists(dir_->path() + QStringLiteral("/Excel/rview_ger_SONG_20240101-20240131.xls")));
    QCOMPARE(ctx_->data().currentArea(), 5);
    QCOMPARE(prompter_.last().title, QString());
    QCOMPARE(prompter_.last().text,
             QStringLiteral("[ Excel\\rview_ger_SONG_20240101-20240131.xls ] 파일이 생성 되었습니다."));

    const QJsonArray rows = readBack(ctx_->folder.resolve(state.excelfilename));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].toArray().toVariantList(),
             (QVariantList{QStringLiteral("거래처명"), QStringLiteral("LUBE"), QStringLiteral("CONO")}));
    QCOMPARE(rows[1].toArray().toVariantList(), (QVariantList{QStringLiteral("(주)한빛건설"), 12.5, 7.0}));
    QCOMPARE(rows[2].toArray().toVariantList(), (QVariantList{QStringLiteral("O'Neil 상사"), 0.25, 1234.0}));
}

void ExportTest::emptyAreaAndReplacement()
{
    ctx_->data().open(5, QStringLiteral("rep"), report({{QStringLiteral("첫째"), 1, 1}}));
    ctx_->data().select(5);
    shell::ExcelExport state;
    shell::make_excel(*ctx_, state, QStringLiteral("rview"));
    // Area 5 gets an empty cursor while finame and the period stay the same, so the second export
    // meets the earlier file under its own name.
    ctx_->data().open(5, QStringLiteral("rep"), report({}));
    shell::make_excel(*ctx_, state, QStringLiteral("rview"));
    const QJsonArray rows = readBack(ctx_->folder.resolve(state.excelfilename));
    QCOMPARE(rows.size(), 1);  // the header row only, the first workbook replaced
    QCOMPARE(QDir(dir_->path() + QStringLiteral("/Excel")).entryList(QDir::Files).size(), 1);
}

void ExportTest::missingFolderIsAnError()
{
    // init made this folder; without it the workbook cannot be written, and make_excel has to
    // report that by a tables::Error.
    QDir(dir_->path() + QStringLiteral("/Excel")).removeRecursively();
    ctx_->data().open(5, QStringLiteral("rep"), report({{QStringLiteral("a"), 1, 1}}));
    ctx_->data().select(5);
    shell::ExcelExport state;
    bool thrown = false;
    try {
        shell::make_excel(*ctx_, state, QStringLiteral("rview"));
    } catch (const tables::Error&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QVERIFY(prompter_.shown().isEmpty());  // no "created" message for a file not written
}

void ExportTest::workbookIsOpenedAndEnded()
{
#ifdef _WIN32
    QSKIP("uses a shell script as the spreadsheet program");
#else
    shell::ExcelExport state;
    shell::엑셀파일열기(*ctx_, state);  // before any export
    QVERIFY(prompter_.shown().isEmpty());
    QVERIFY(!state.oexcel);

    const QString opened = dir_->filePath(QStringLiteral("opened.txt"));
    const QString program = dir_->filePath(QStringLiteral("sheet"));
    // The script notes the path it was given and then stays alive. exec puts sleep in the place of
    // the shell, so the process that gets ended is the one that sleeps.
    testsupport::writeFile(program, QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\nexec sleep 60\n").arg(opened).toLocal8Bit());
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    testsupport::writeFile(dir_->filePath(QStringLiteral("office.ini")),
                           QStringLiteral("[Excel]\r\nprogram=%1\r\n").arg(program).toLocal8Bit());

    ctx_->data().open(5, QStringLiteral("rep"), report({{QStringLiteral("a"), 1, 1}}));
    ctx_->data().select(5);
    shell::make_excel(*ctx_, state, QStringLiteral("rview"));
    prompter_.clear();

    prompter_.no();
    shell::엑셀파일열기(*ctx_, state);
    QCOMPARE(prompter_.last().title, QStringLiteral("종료 확인"));
    QCOMPARE(prompter_.last().text, QStringLiteral("엑셀을 종료 하시겠습니까?"));
    QCOMPARE(prompter_.last().buttons, prompt::Buttons::YesNo);
    QCOMPARE(prompter_.last().icon, prompt::Icon::Question);
    QVERIFY(state.oexcel && state.oexcel->isRunning());  // No leaves it open
    // Moving the handle out keeps the first program under the test's control while the next call
    // starts a second one.
    auto first = std::move(state.oexcel);

    prompter_.no();
    shell::엑셀파일열기(*ctx_, state);
    auto second = std::move(state.oexcel);
    // The programs write from their own processes, so the file is polled for up to 5 seconds until
    // both lines are there.
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::readFile(opened).count('\n'), 2, 5000);
    const QByteArray path = ctx_->folder.resolve(state.excelfilename).toLocal8Bit();
    QCOMPARE(testsupport::readFile(opened), path + '\n' + path + '\n');  // the same workbook both times
    QCOMPARE(state.excelfilename, QStringLiteral("Excel\\rview_ger_SONG_20240101-20240131.xls"));
    QVERIFY(first->quit());
    QVERIFY(second->quit());

    prompter_.yes();
    shell::엑셀파일열기(*ctx_, state);
    QVERIFY(!state.oexcel);  // Yes ended the program it started
#endif
}

void ExportTest::folderIsPackedAndUnpacked()
{
    testsupport::writeFile(dir_->filePath(QStringLiteral("src/a.txt")), "alpha");
    testsupport::writeFile(dir_->filePath(QStringLiteral("src/sub/b.txt")), "beta");
    QCOMPARE(shell::zipfiles(*ctx_, QStringLiteral("pack.zip"), QStringLiteral("src")), 0);
    // 0 means success for both calls. The target folder does not exist yet, and its name is given
    // with a backslash.
    QCOMPARE(shell::unzipfiles(*ctx_, QStringLiteral("pack.zip"), QStringLiteral("OUT\\here")), 0);
    QCOMPARE(testsupport::readFile(dir_->filePath(QStringLiteral("OUT/here/a.txt"))), QByteArray("alpha"));
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("OUT/here/b.txt"))));  // sub-folders are not entered
    QVERIFY(shell::unzipfiles(*ctx_, QStringLiteral("missing.zip"), QStringLiteral("OUT")) != 0);
}

void ExportTest::drivesAreMapped_data()
{
    // A call of map or unmapForced takes the next number, so 85, 0, 0 means: first map refused,
    // unmap done, second map done.
    QTest::addColumn<QList<int>>("results");     // what successive mapping calls return
    QTest::addColumn<QStringList>("calls");      // the calls made
    QTest::addColumn<QString>("shown");          // the box shown, empty for none
    QTest::addColumn<bool>("goOn");
    const QString remote = QStringLiteral("\\\\SALES-PC\\data");
    QTest::newRow("connected") << QList<int>{0} << QStringList{QStringLiteral("map G: ") + remote} << QString() << true;
    QTest::newRow("letter in use")
        << QList<int>{85, 0, 0}
        << QStringList{QStringLiteral("map G: ") + remote, QStringLiteral("unmap G:"), QStringLiteral("map G: ") + remote}
        << QStringLiteral("컴퓨터 이름이 [SALES-PC]인 컴퓨터가 G 로 연결 되었읍니다!!") << true;
    QTest::newRow("re-map fails")
        << QList<int>{85, 0, 53}
        << QStringList{QStringLiteral("map G: ") + remote, QStringLiteral("unmap G:"), QStringLiteral("map G: ") + remote}
        << QStringLiteral("영업컴퓨터에 연결되지 않았습니다. 확인하세요\rwhy 53") << false;
    // 53 on the first attempt ends the work at once, without unmap or retry, while 85 leads to a
    // second attempt.
    QTest::newRow("unreachable") << QList<int>{53} << QStringList{QStringLiteral("map G: ") + remote}
                                 << QStringLiteral("영업컴퓨터에 연결되지 않았습니다. 확인하세요\rwhy 53") << false;
}

void ExportTest::drivesAreMapped()
{
    QFETCH(QList<int>, results);
    QFETCH(QStringList, calls);
    QFETCH(QString, shown);
    QFETCH(bool, goOn);

    ctx_->folder.makeFolder(u"TDBF");
    const QString path = dir_->filePath(QStringLiteral("TDBF/DRIVE.DBF"));
    tables::Table::create(path, {{QStringLiteral("종류"), FieldType::Character, 10, 0},
                                 {QStringLiteral("이름"), FieldType::Character, 20, 0},
                                 {QStringLiteral("drive"), FieldType::Character, 1, 0},
                                 {QStringLiteral("drive1"), FieldType::Character, 20, 0},
                                 {QStringLiteral("조회"), FieldType::Character, 1, 0}});
    {
        // The block ends the table's use before drive_연결 needs the same file.
        auto t = tables::Table::open(path);
        // A record of another kind comes first. H and SHIP must not turn up in the calls, so the
        // record has to be chosen by 종류.
        t->appendRecord({{QStringLiteral("종류"), QStringLiteral("출하")}, {QStringLiteral("이름"), QStringLiteral("SHIP")},
                         {QStringLiteral("drive"), QStringLiteral("H")}, {QStringLiteral("drive1"), QStringLiteral("x")}});
        // The blanks around these values have to be trimmed: the kind must still match, and the
        // expected remote name joins SALES-PC and data without them.
        t->appendRecord({{QStringLiteral("종류"), QStringLiteral("  영업용")}, {QStringLiteral("이름"), QStringLiteral(" SALES-PC ")},
                         {QStringLiteral("drive"), QStringLiteral("G")}, {QStringLiteral("drive1"), QStringLiteral(" data")},
                         {QStringLiteral("조회"), QStringLiteral("Y")}});
    }

    QStringList made;
    shell::DriveMapper mapper;
    // An unscripted extra call gets -99, a failure, and is recorded in made, so the comparison of
    // the calls fails too. A result other than 0 fills why, which the error box shows after its
    // own text.
    auto next = [&](QString* why) {
        const int rc = results.isEmpty() ? -99 : results.takeFirst();
        *why = rc ? QStringLiteral("why %1").arg(rc) : QString();
        return rc;
    };
    mapper.map = [&](const QString& local, const QString& remote, QString* why) {
        made.append(QStringLiteral("map %1 %2").arg(local, remote));
        return next(why);
    };
    mapper.unmapForced = [&](const QString& local, QString* why) {
        made.append(QStringLiteral("unmap ") + local);
        return next(why);
    };
    shell::Frame frame;
    QCOMPARE(shell::drive_연결(*ctx_, &frame, mapper), goOn);
    QCOMPARE(frame.captions(), QStringList{QStringLiteral("Network Drive 연결중...")});
    QCOMPARE(made, calls);
    QCOMPARE(prompter_.shown().isEmpty() ? QString() : prompter_.last().text, shown);
    // These two fields are taken from the chosen record even when the connection fails, since the
    // failing cases pass through the same checks.
    QCOMPARE(ctx_->state.sha_d, QStringLiteral("G:"));
    QCOMPARE(ctx_->state.조회용, QStringLiteral("Y"));
}

QTEST_GUILESS_MAIN(ExportTest)
#include "tst_export.moc"
