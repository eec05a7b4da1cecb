// The daily report screen as its operator uses it: opening, the date boxes, the
// buttons, the delete marks, printing to PDF through devices.ini, the preview, the
// approval boxes, the Excel export and the developer hooks.
#include "ReportFixture.h"

#include "PdfText.h"
#include "context/RegistryKeys.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/CursorTableModel.h"
#include "reports/screens/ReportScreen.h"
#include "shell/StateLookup.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace reports;

namespace {

// sendEvent delivers synchronously, so the widget's handler, with any box or modal it opens, has
// finished when this returns. Callers can check the result on the next line, but answers and modal
// handlers must be set up beforehand.
void rightClick(QWidget* w)
{
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(w, &e);
}

// A failed script or output that is not JSON gives an empty object and not an error, so callers
// notice it through their row count. The script's error output goes to the test log.
QJsonObject readXls(const QString& path)
{
    QByteArray out, err;
    const int rc = testsupport::run(testsupport::systemPython(), {QStringLiteral(XLS_SCRIPT), path}, &out, &err);
    if (rc != 0) qWarning() << "xlrd failed:" << err;
    return QJsonDocument::fromJson(out).object();
}

// Gives the script's output as one entry per line, without blank lines. When the script fails, the
// warning holds the reason and the caller's content checks fail on what is left.
QStringList pythonDbf(const QString& path)
{
    QByteArray out, err;
    const int rc = testsupport::run(testsupport::systemPython(), {QStringLiteral(DBF_SCRIPT), "read", path}, &out, &err);
    if (rc != 0) qWarning() << "python3-dbf failed:" << err;
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
}

// A station whose prints go to PDF files in its folder `pdf`.
struct PrintStation : ReportStation {
    // devices.ini is written here so that it is in place before a test creates its screen and
    // prints.
    explicit PrintStation(int jepum_jong = 1) : ReportStation(jepum_jong)
    {
        testsupport::writeFile(ctx->folder.resolve(u"devices.ini"), "[printer]\r\nreports=pdf\r\n");
        client("A001", "한국건설", "1");
    }
    // Sorted by name, so tests can compare the whole list. It is empty while the folder does not
    // exist, that is, before the first print.
    QStringList pdfs() const { return QDir(ctx->folder.resolve(u"pdf")).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    QString pdf(const QString& name) const { return testsupport::pdfText(QDir(ctx->folder.resolve(u"pdf")).filePath(name)); }
};

}  // namespace

// Each slot that opens a screen builds its own station, so no rows, files or answers carry over
// between tests. The order inside a slot matters: opening a ReportScreen already fetches the plan
// report, so rows that report needs go in first. Handlers for modal windows are registered before
// the click that opens them, since the click returns only after the window is done. Button clicks
// then change the shared state, the grid model and the boxes, which the checks read back.
class ReportsScreenTest : public QObject {
    Q_OBJECT

private slots:
    void registeredUnderBothNames();
    void openingShowsThePlanReport();
    void aggregateHidesTheTotals();
    void weekdaysFollowTheStartBox();
    void failedFetchKeepsTheReportShown();
    void refusalsShowTheirBoxes();
    void clientSearchFillsTheBoxes();
    void printGoesToPdfWithoutMarkedRows();
    void previewLaysPagesOutOnDemand();
    void stationLayoutWinsAndABrokenOneStops();
    void approvalBoxesAndWaybillPreviewQuestion();
    void printerChoiceCancelledChangesNothing();
    void exportLeavesMarkedRowsOut();
    void overLongExportKeepsTheLastWorkbook();
    void gridWidthsOfKindFortyOne();
    void reportTableOpensInPythonDbf();
    void screenshotOfKindOne();
};

void ReportsScreenTest::registeredUnderBothNames()
{
    ScreenRegistry registry;
    registerReportScreens(registry);
    QVERIFY(registry.has(keys::reports));
    QVERIFY(registry.has(keys::reportsForm));
    // Pins the name as literal text; the two checks above use the same constants as the
    // registration would and cannot notice a changed constant.
    QVERIFY(registry.has(QStringLiteral("FORM\\RVIEW")));
}

void ReportsScreenTest::openingShowsThePlanReport()
{
    ReportStation s;
    // The plan must exist before the screen does, because the constructor fetches the report; no
    // button is clicked in this test.
    s.plan({{"code", 3}, {"ye", "80"}});
    ReportScreen screen(*s.ctx);
    QCOMPARE(s.ctx->state.prt_chk, 7);
    QCOMPARE(screen.label("Label1")->text(), QStringLiteral("예정별 출하일보"));
    QCOMPARE(screen.label("Label6")->text(), QStringLiteral("한국아스콘(주)"));
    QCOMPARE(screen.startDate()->date(), s.day);
    QVERIFY(screen.previewSwitch()->isChecked());
    QVERIFY(!screen.check1()->isChecked());
    QCOMPARE(screen.model()->rowCount(), 1);
    QCOMPARE(screen.model()->data(screen.model()->index(0, 0)).toString(), QStringLiteral("3"));
    QCOMPARE(screen.model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("예정량"));
    // There is a plan but no waybill, so the shipped total is zero while the grid still has its
    // row.
    QCOMPARE(screen.box("Text1")->text(), QStringLiteral("0.00"));
    QVERIFY(screen.excel().excelfilename.isEmpty());
    screen.quit();
    // Leaving the screen clears the report tag, which other tests see filled after a print.
    QVERIFY(s.ctx->state.finame.isEmpty());
}

void ReportsScreenTest::aggregateHidesTheTotals()
{
    ReportStation s(5);
    s.waybill({{"hon", 1}, {"lube", "3.00"}});
    ReportScreen screen(*s.ctx);
    // The station starts with 5, and opening the screen turns it into 2, the value under which the
    // total boxes are hidden.
    QCOMPARE(s.ctx->state.jepum_jong, 2);
    QVERIFY(screen.box("Text1")->isHidden());
    QVERIFY(screen.label("Label14")->isHidden());
    screen.button("Command11")->click();
    QCOMPARE(screen.model()->rowCount(), 1);
}

void ReportsScreenTest::weekdaysFollowTheStartBox()
{
    ReportStation s;
    // Set before the screen is built, since the constructor takes the opening date and its weekday
    // from it.
    s.ctx->state.yydate = QStringLiteral("2024.01.08");  // a Monday
    ReportScreen screen(*s.ctx);
    QCOMPARE(s.ctx->state.D_요일, QStringLiteral("월"));
    screen.startDate()->setDate(QDate(2024, 1, 25));
    // setDate alone does not run the leave step. Leaving the start box copies its date into the
    // end box, so the range becomes the single day 2024-01-25, a Thursday.
    screen.leaveStartDate();
    QCOMPARE(screen.endDate()->date(), QDate(2024, 1, 25));
    screen.button("Command11")->click();
    QCOMPARE(s.ctx->state.D_요일, QStringLiteral("목"));
    QCOMPARE(s.ctx->state.D_요일1, QStringLiteral("목"));
    // The same value must also be reachable by its name, through the shell's state lookup.
    QCOMPARE(shell::stateValue(s.ctx->state, QStringLiteral("D_요일1")).toString(), QStringLiteral("목"));

    // Leaving the end box shows the plan report of the new range.
    screen.endDate()->setDate(QDate(2024, 2, 5));
    screen.leaveEndDate();
    QCOMPARE(s.ctx->state.prt_chk, 7);
    // The month total begins on the first of the start date's month, not the end date's: the start
    // box still holds 2024-01-25, so the range runs from 2024.01.01 to 2024.02.05.
    QCOMPARE(screen.label("Label14")->text(), QStringLiteral("월계: 2024.01.01 부터 2024.02.05까지"));
    // 2024-02-05 is a Monday, so the end weekday now differs from the start box's Thursday.
    QCOMPARE(s.ctx->state.D_요일1, QStringLiteral("월"));
}

void ReportsScreenTest::failedFetchKeepsTheReportShown()
{
    ReportStation s;
    s.client("G001", "관급처", "2");
    s.waybill({{"scode", "G001"}, {"lube", "10.00"}});
    s.plan({{"code", 5}});
    ReportScreen screen(*s.ctx);
    QCOMPARE(screen.box("Text1")->text(), QStringLiteral("10.00"));
    // The table disappears after the opening report was fetched, so the next fetch fails in the
    // database while a good report is on screen.
    s.shipment("drop table songjang");
    screen.button("Command8")->click();
    QCOMPARE(s.prompter.last().icon, prompt::Icon::Stop);
    QVERIFY2(s.prompter.last().text.contains(QStringLiteral("songjang")), qPrintable(s.prompter.last().text));
    // The kind, title, rows and totals must still belong together after the failure. A screen that
    // switched any of them before its fetch succeeded would show one report under another's title.
    QCOMPARE(s.ctx->state.prt_chk, 7);
    QCOMPARE(screen.label("Label1")->text(), QStringLiteral("예정별 출하일보"));
    QCOMPARE(screen.model()->rowCount(), 1);
    QCOMPARE(screen.box("Text1")->text(), QStringLiteral("10.00"));
    QCOMPARE(screen.box("Text4")->text(), QStringLiteral("10.00"));
}

void ReportsScreenTest::refusalsShowTheirBoxes()
{
    ReportStation s;
    ReportScreen screen(*s.ctx);
    // The station has no plans and no waybills, so the opening report has no rows.
    screen.button("Command2")->click();  // an empty report prints nothing
    QCOMPARE(s.prompter.last().text, QStringLiteral("인쇄할 자료가 없습니다."));
    screen.button("Command4")->click();
    QCOMPARE(s.prompter.last().text, QStringLiteral("거래처선택후 작업하세요!!"));
    // Neither refusal switches the report kind.
    QCOMPARE(s.ctx->state.prt_chk, 7);
}

void ReportsScreenTest::clientSearchFillsTheBoxes()
{
    ReportStation s;
    // The two names differ only where the search text has its percent sign. Taken as an SQL
    // wildcard, 50% would match both; taken literally, it matches only A001.
    s.client("A001", "할인50%상사", "1");
    s.client("A002", "할인50개상사", "1");
    QStringList listed;
    // Plays the operator's part in the pick list: it notes the rows offered in ger_Search. The
    // scan moves the cursor, so goTop puts it back on the first row, the one whose code and name
    // the screen then takes.
    s.ctx->screens.add(keys::pickList(QStringLiteral("browse5")), [&](AppContext& c) {
        tables::Cursor* list = c.data().area(QStringLiteral("ger_Search"));
        list->scan([&](tables::Cursor& r) { listed << r.trimmed(u"d11_cname"); });
        list->goTop();
    });
    ReportScreen screen(*s.ctx);
    QLineEdit* name = screen.box("거래처명");
    name->setText(QStringLiteral("50%"));
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(listed, QStringList{"할인50%상사"});
    QCOMPARE(screen.box("거래처코드")->text(), QStringLiteral("A001"));
    QCOMPARE(name->text(), QStringLiteral("할인50%상사"));
    rightClick(name);
    // A right-click on the name box empties it.
    QVERIFY(name->text().isEmpty());
}

void ReportsScreenTest::printGoesToPdfWithoutMarkedRows()
{
    PrintStation s;
    // Each waybill has its own site code and name, so the report keeps 45 separate rows, enough to
    // run onto a second page.
    for (int i = 0; i < 45; ++i)
        s.waybill({{"hcode", QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'))}, {"hyun", QStringLiteral("현장%1").arg(i, 2, 10, QChar(u'0'))},
                   {"lube", "2.00"}});
    ReportScreen screen(*s.ctx);
    screen.button("Command11")->click();
    QCOMPARE(screen.model()->rowCount(), 45);
    // Mark row 0 (현장00) deleted through its cell.
    const int mark = screen.model()->columnCount() - 1;
    // The delete mark is the last column of the model; checking the flag shows that the index
    // really points at it.
    QVERIFY(screen.model()->columns().at(mark).deleteMark);
    QVERIFY(screen.model()->toggleDeleteMark(0));
    // With the preview switch off, Command2 prints straight to the PDF and opens no window.
    screen.previewSwitch()->setChecked(false);
    screen.button("Command2")->click();
    QCOMPARE(s.pdfs(), QStringList{"ger_SONG-0001.pdf"});
    const QString text = s.pdf(QStringLiteral("ger_SONG-0001.pdf"));
    QVERIFY2(testsupport::holds(text, QStringLiteral("거래처별 출하일보")), qPrintable(text));
    QVERIFY(testsupport::holds(text, QStringLiteral("한국아스콘(주)")));
    QVERIFY(testsupport::holds(text, QStringLiteral("현장01")));
    // The marked row is left out of the print, and the page's summary must leave it out as well:
    // 45 rows would give 90.00.
    QVERIFY(!testsupport::holds(text, QStringLiteral("현장00")));
    QVERIFY(testsupport::holds(text, QStringLiteral("담  당")));  // the approval titles gul made
    QVERIFY(testsupport::holds(text, QStringLiteral("실  장")));
    QVERIFY(testsupport::holds(text, QStringLiteral("2 / 2")));
    QVERIFY(testsupport::holds(text, QStringLiteral("88.00")));  // 44 loads of 2 t in the summary
    QCOMPARE(s.ctx->state.finame, QStringLiteral("ger_SONG"));
    // The mark stays in the table after the print.
    QVERIFY(screen.model()->isMarkedDeleted(0));
}

void ReportsScreenTest::previewLaysPagesOutOnDemand()
{
    PrintStation s;
    s.car(QStringLiteral("1111"), QStringLiteral("김기사"), QStringLiteral("25"));
    // The times run from 600 to 659, all valid minutes of the hour from 06:00. The 60 loads of
    // 24.50 add up to 1,470.00.
    for (int i = 0; i < 60; ++i) s.waybill({{"cno", "1111"}, {"lube", "24.50"}, {"time", QStringLiteral("%1").arg(600 + i)}});
    ReportScreen screen(*s.ctx);
    screen.button("Command8")->click();
    // These start values fail the checks below if the handler does not run or gets a window of
    // another type.
    int pages = 0;
    bool drawn = false;
    QStringList first, second;
    s.modals.on(report::previewName(QStringLiteral("PRINT\\car_son1")), [&](QObject& w) {
        auto* preview = qobject_cast<report::PreviewWindow*>(&w);
        if (!preview) return -1;
        pages = preview->pageCount();
        // The texts are those of the page being shown, so page 1 is read before showPage moves on
        // to page 2.
        first = preview->pageTexts();
        preview->showPage(2);
        second = preview->pageTexts();
        drawn = !preview->pageImage().isNull();
        preview->printButton()->click();  // the preview's print goes where every print goes
        return 0;
    });
    screen.button("Command2")->click();
    // No handler is left waiting, which proves that the preview really opened under the expected
    // name.
    QCOMPARE(s.modals.pending(), 0);
    QCOMPARE(pages, 2);
    QVERIFY(drawn);
    QVERIFY(first.contains(QStringLiteral("1 / 2")));
    QVERIFY(second.contains(QStringLiteral("2 / 2")));
    QVERIFY(first.contains(QStringLiteral("차량별 출하현황")));
    QVERIFY(second.contains(QStringLiteral("1,470.00")));  // the summary on the last page
    // Exactly one file: showing the preview writes no PDF, and its print button writes one.
    QCOMPARE(s.pdfs(), QStringList{"car_son1-0001.pdf"});
    // After the print the tag is the layout's name.
    QCOMPARE(s.ctx->state.finame, QStringLiteral("car_son1"));
}

void ReportsScreenTest::stationLayoutWinsAndABrokenOneStops()
{
    PrintStation s;
    // One load is enough here, because the test is about which layout is used and not about
    // paging.
    s.waybill({{"lube", "2.00"}});
    testsupport::writeFile(s.ctx->folder.resolve(u"PRINT/ger_SONG.layout"),
                           "page size=A4\nband detail height=8\ntext x=0 y=0 w=80 h=8 caption=\"우리 양식\"\nfield x=80 y=0 w=40 h=8 expr=\"SAHO\"\n");
    ReportScreen screen(*s.ctx);
    screen.button("Command11")->click();
    screen.previewSwitch()->setChecked(false);
    screen.button("Command2")->click();
    QCOMPARE(s.pdfs().size(), 1);
    // The caption stands only in the station's own layout file, so finding it in the PDF proves
    // that this file was used in place of the standard ger_SONG layout.
    QVERIFY(testsupport::holds(s.pdf(s.pdfs().first()), QStringLiteral("우리 양식")));

    // The right-click opens the kind's layout in the editor.
    s.modals.on(report::editorName(QStringLiteral("PRINT\\ger_SONG")), [](QObject&) { return 0; });
    // The handler is registered for the editor under the layout's name, so a right-click that
    // opened another layout would leave it pending.
    rightClick(screen.button("Command2"));
    QCOMPARE(s.modals.pending(), 0);

    // This field has no expr, which makes the layout unusable. The same file worked for the first
    // print, so the change also shows that the layout is read again for each print.
    testsupport::writeFile(s.ctx->folder.resolve(u"PRINT/ger_SONG.layout"), "page size=A4\nband detail height=8\nfield x=0 y=0 w=40 h=8\n");
    screen.button("Command2")->click();
    QCOMPARE(s.prompter.last().icon, prompt::Icon::Stop);
    // The box must name the layout file, so that the operator knows which one stopped the print.
    QVERIFY2(s.prompter.last().text.contains(QStringLiteral("ger_SONG.layout")), qPrintable(s.prompter.last().text));
    QCOMPARE(s.pdfs().size(), 1);  // nothing printed
    QCOMPARE(s.ctx->state.prt_chk, 1);  // the screen stays on its report
    QCOMPARE(screen.model()->rowCount(), 1);
}

void ReportsScreenTest::approvalBoxesAndWaybillPreviewQuestion()
{
    ReportStation s;
    ReportScreen screen(*s.ctx);
    QString caption;
    // The window is gone once the click returns, so its title is copied while the handler runs.
    s.modals.on(QStringLiteral("결재난대화상자"), [&](QObject& w) {
        caption = static_cast<QWidget&>(w).windowTitle();
        return 0;
    });
    screen.button("Command9")->click();
    QCOMPARE(caption, QStringLiteral("결재"));
    QCOMPARE(s.ctx->state.결재칸수, 3);
    QCOMPARE(s.ctx->state.결재33.trimmed(), QStringLiteral("담  당"));

    // Yes stores 0 and No stores 1 in 송장인쇄. Both answers are tried in one run, so the second also
    // shows that a stored value is replaced.
    for (const auto& [answer, value] : {std::pair{prompt::Answer::Yes, 0}, {prompt::Answer::No, 1}}) {
        s.prompter.answer(answer);
        rightClick(screen.button("Command9"));
        QCOMPARE(s.prompter.last().title, QStringLiteral("미리보기 설정"));
        QCOMPARE(s.prompter.last().text, QStringLiteral("미리보기로 설정하시겠습니가?"));
        QCOMPARE(s.prompter.last().icon, prompt::Icon::Stop);
        QCOMPARE(s.prompter.last().buttons, prompt::Buttons::YesNo);
        QCOMPARE(s.ctx->state.송장인쇄, value);
    }
    // The question is about waybills only; the report screen's own preview switch keeps its
    // setting.
    QVERIFY(screen.previewSwitch()->isChecked());
}

void ReportsScreenTest::printerChoiceCancelledChangesNothing()
{
    ReportStation s;
    ReportScreen screen(*s.ctx);
    // Cancelling must leave the screen without a chosen printer, and the same dialog accepted
    // afterwards must set one. The second half shows that the first check does not pass merely
    // because the button does nothing.
    s.modals.on(QStringLiteral("인쇄설정"), [](QObject&) { return int(QDialog::Rejected); });
    screen.button("Command12")->click();
    QCOMPARE(s.modals.pending(), 0);
    QVERIFY(!screen.printer());
    s.modals.on(QStringLiteral("인쇄설정"), [](QObject&) { return int(QDialog::Accepted); });
    screen.button("Command12")->click();
    QVERIFY(screen.printer());
}

void ReportsScreenTest::exportLeavesMarkedRowsOut()
{
    ReportStation s;
    // Three sites with their own codes give three report rows, in code order, so row 1 is 나현장.
    s.waybill({{"hcode", "001"}, {"hyun", "가현장"}, {"lube", "1.00"}});
    s.waybill({{"hcode", "002"}, {"hyun", "나현장"}, {"lube", "2.00"}});
    s.waybill({{"hcode", "003"}, {"hyun", "다현장"}, {"lube", "3.00"}});
    ReportScreen screen(*s.ctx);
    // With no workbook exported yet there is nothing to open, so not even a question may appear.
    rightClick(screen.button("Command1"));  // before any export: nothing
    QVERIFY(s.prompter.shown().isEmpty());
    screen.startDate()->setDate(QDate(2024, 1, 1));
    // Leaving the start box overwrites the end box, so the end date has to be set after this call.
    // In the other order the range would shrink to 2024-01-01 and miss the waybills.
    screen.leaveStartDate();
    screen.endDate()->setDate(QDate(2024, 1, 31));
    screen.leaveEndDate();
    screen.button("Command11")->click();
    // A click on the row's delete-mark cell marks it, however many reports were shown before.
    screen.show();
    const QModelIndex cell = screen.model()->index(1, screen.model()->columnCount() - 1);
    // The click goes to the viewport, because that is the widget which receives a table view's
    // mouse events; visualRect gives its coordinates. The screen is shown first so that the grid
    // has a real layout to click on.
    QTest::mouseClick(screen.grid()->viewport(), Qt::LeftButton, {}, screen.grid()->visualRect(cell).center());
    QVERIFY(screen.model()->isMarkedDeleted(1));
    screen.button("Command1")->click();
    // The file name is built from the report's tag and the two dates without their dots.
    QCOMPARE(s.prompter.last().text, QStringLiteral("[ Excel\\rview_ger_SONG_20240101-20240131.xls ] 파일이 생성 되었습니다."));
    const QJsonObject book = readXls(s.ctx->folder.resolve(u"Excel\\rview_ger_SONG_20240101-20240131.xls"));
    const QJsonArray rows = book.value("rows").toArray();
    QCOMPARE(rows.size(), 3);  // the header and two rows
    QStringList sites;
    // Row 0 is the header. The sites are found by the ending 현장 in whichever cell they stand, so
    // the check does not depend on the column order of the workbook.
    for (int r = 1; r < rows.size(); ++r) {
        const QJsonArray row = rows[r].toArray();
        for (const QJsonValue& cell : row)
            if (cell.toObject().value("value").toString().endsWith(QStringLiteral("현장"))) sites << cell.toObject().value("value").toString();
    }
    QCOMPARE(sites, (QStringList{"가현장", "다현장"}));
    // The export leaves the row out of the workbook but does not remove the mark from the grid.
    QVERIFY(screen.model()->isMarkedDeleted(1));
}

void ReportsScreenTest::overLongExportKeepsTheLastWorkbook()
{
#ifdef _WIN32
    QSKIP("uses a shell script as the spreadsheet program");
#else
    ReportStation s;
    s.waybill({{"lube", "1.00"}});
    const QString opened = s.ctx->folder.resolve(u"opened.txt");
    const QString program = s.ctx->folder.resolve(u"sheet");
    testsupport::writeFile(program, QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(opened).toLocal8Bit());
    // writeFile makes an ordinary file; without the execute permission the script could not be
    // started.
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    testsupport::writeFile(s.ctx->folder.resolve(u"office.ini"), QStringLiteral("[Excel]\r\nprogram=%1\r\n").arg(program).toLocal8Bit());
    ReportScreen screen(*s.ctx);
    screen.button("Command11")->click();
    screen.button("Command1")->click();
    // Remembers the good workbook's name, to compare after the export that fails.
    const QString first = screen.excel().excelfilename;
    QCOMPARE(first, QStringLiteral("Excel\\rview_ger_SONG_20240110-20240110.xls"));

    // 16,384 loads of one day (with the first): kind 6 lists one row each.
    QCOMPARE(s.shipment(QStringLiteral(
                 "insert into songjang (date, code, cono, hon, 법인코드, 공장코드, chek, scode, saho, hcode, hyun, bcode, bhap,"
                 " lube, time, cno) with recursive n(i) as (select 1 union all select i + 1 from n where i < 16383)"
                 " select ?d, 9, 1000 + i, 0, '179', '001', 0, 'A001', '한국건설', '001', '현장', '0101', '밀입도', 1.5, '0900', '1111'"
                 " from n"),
                          {{"d", s.day}}),
             1);
    screen.button("Command7")->click();
    QCOMPARE(screen.model()->rowCount(), 16384);
    // Empties the record of shown boxes, so that last() below can only be the box of the second
    // export.
    s.prompter.clear();
    screen.button("Command1")->click();
    QCOMPARE(s.prompter.last().icon, prompt::Icon::Stop);
    // The limit of 16383 rows leaves room for the header, 16384 lines in all. The message gives
    // both the limit and the number of rows found.
    QVERIFY2(s.prompter.last().text.contains(QStringLiteral("엑셀 시트에 담을 수 있는 행은 16383개까지입니다 (16384개).")),
             qPrintable(s.prompter.last().text));
    // The refusal must come without leaving a partial workbook behind.
    QVERIFY(!QFileInfo::exists(s.ctx->folder.resolve(u"Excel\\rview_SANGSE_SONG_20240110-20240110.xls")));
    // The remembered name stays with the last workbook that was really written, so the right-click
    // below opens that one and not a missing file.
    QCOMPARE(screen.excel().excelfilename, first);

    // Answers the question about closing Excel, which the right-click asks.
    s.prompter.no();
    rightClick(screen.button("Command1"));
    // The program is a process of its own, so its output is waited for. The file may exist a
    // moment before its line is written, which is why the content gets a wait of its own.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(opened), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::readFile(opened).trimmed(), s.ctx->folder.resolve(first).toLocal8Bit(), 5000);
    QCOMPARE(s.prompter.last().text, QStringLiteral("엑셀을 종료 하시겠습니까?"));
#endif
}

void ReportsScreenTest::gridWidthsOfKindFortyOne()
{
    ReportStation s;
    s.waybill({{"lube", "1.00"}});
    ReportScreen screen(*s.ctx);
    screen.button("Command13")->click();
    // Gives the grid a current cell before the key press, as an operator working in it would have.
    screen.grid()->setCurrentIndex(screen.model()->index(0, 0));
    QTest::keyClick(screen.grid(), Qt::Key_P, Qt::ControlModifier);
    const QString text = s.prompter.last().text;
    // The box lists the grid's column widths, numbered from 1; the count of carriage returns fixes
    // how many lines it has.
    QCOMPARE(text.count(u'\r'), 5);
    QVERIFY(text.startsWith(QStringLiteral(" 1 :")));
    // The same key press also writes REPORT1.DOC into the station's folder.
    QVERIFY(QFileInfo::exists(s.ctx->folder.resolve(u"REPORT1.DOC")));
}

void ReportsScreenTest::reportTableOpensInPythonDbf()
{
    ReportStation s;
    // Both loads fall into one row of the report, with 12.50 + 2.25 = 14.75 as its quantity and 2
    // as its count.
    s.waybill({{"lube", "12.50"}, {"saho", "대한건설"}});
    s.waybill({{"lube", "2.25"}, {"saho", "대한건설"}});
    ReportScreen screen(*s.ctx);
    screen.button("Command11")->click();
    // An edit in the grid reaches the table file.
    QVERIFY(screen.model()->setData(screen.model()->index(0, 2), QStringLiteral("고친건설")));
    // The screen is still open here, so the edit must already be in the file and not wait for the
    // screen to close. An independent reader also checks that the file is a valid DBF with Korean
    // field names.
    const QStringList lines = pythonDbf(s.ctx->folder.resolve(u"temp\\myResult51.DBF"));
    // The quantity has to be a numeric field (N) and not text.
    QVERIFY2(lines.join(u'\n').contains(QStringLiteral("출하량 N")), qPrintable(lines.join(u'\n')));
    QVERIFY2(lines.join(u'\n').contains(QStringLiteral("SAHO=고친건설")), qPrintable(lines.join(u'\n')));
    QVERIFY2(lines.join(u'\n').contains(QStringLiteral("출하량=14.75")), qPrintable(lines.join(u'\n')));
    QVERIFY2(lines.join(u'\n').contains(QStringLiteral("차대수=2")), qPrintable(lines.join(u'\n')));
}

void ReportsScreenTest::screenshotOfKindOne()
{
    ReportStation s;
    s.client("G001", "관급처", "2");
    // Odd loads go to G001 and even ones to A001, with quantities from 10.50 to 17.50, so the
    // picture shows varied rows for both clients.
    for (int i = 0; i < 8; ++i)
        s.waybill({{"scode", i % 2 ? "G001" : "A001"}, {"hcode", QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'))},
                   {"hyun", QStringLiteral("현장 %1").arg(i)}, {"lube", QStringLiteral("%1.50").arg(10 + i)}});
    ReportScreen screen(*s.ctx);
    screen.button("Command11")->click();
    screen.show();
    // Waits until the window is on screen, so that the picture is taken of a finished layout.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    const QImage shot = screen.grab().toImage();
    // Only the saving is checked; the picture itself is meant for looking at, and each run
    // overwrites the last one.
    QVERIFY(shot.save(QStringLiteral(TEST_BUILD_DIR "/rview_kind1.png")));
    screen.quit();
}

QTEST_MAIN(ReportsScreenTest)
#include "tst_reports_screen.moc"
