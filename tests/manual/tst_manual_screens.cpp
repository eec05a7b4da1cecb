// The console's manual-issue page and the single-waybill form, offscreen: the page
// in its console container, its lookups and weights, a print to PDF; the form's
// opening, ad-hoc and corrected issue, searches, words, renumbering and close.
#include "ManualFixture.h"
#include "PdfText.h"

#include "context/MainScreen.h"
#include "shell/WorkMenu.h"
#include "shipment/screens/ReportPrinting.h"
#include "shipment/screens/ShipmentConsole.h"
#include "shipment/screens/ShipmentScreens.h"
#include "waybill/screens/ManualIssuePage.h"
#include "waybill/screens/PlanLoadsScreen.h"
#include "waybill/screens/SingleWaybillForm.h"

#include "platform/ui/CursorTableModel.h"

#include <QGroupBox>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using waybill::ManualIssuePage;
using waybill::SingleWaybillForm;

namespace {

// Types ASCII through key clicks (the box's entry form applies); other text as if typed.
void type(QLineEdit* box, const QString& text)
{
    box->clear();
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(box, text);
        return;
    }
    box->setText(text);
    emit box->textEdited(text);
}
void focus(QLineEdit* box, QEvent::Type t)
{
    QFocusEvent e(t);
    QCoreApplication::sendEvent(box, &e);
}
void enter(QLineEdit* box) { QTest::keyClick(box, Qt::Key_Return); }

struct ScreenStation : ManualStation {
    ScreenStation()
    {
        masters();
        dayRows();
        intoBuffer(key());
    }
    // Opens the form through the registry and runs `body` on it while it is open.
    void withForm(const std::function<void(SingleWaybillForm&)>& body)
    {
        waybill::registerManualIssueScreens(ctx->screens);
        modals.on(keys::singleWaybill, [&](QObject& w) {
            auto* f = qobject_cast<SingleWaybillForm*>(&w);
            if (f) body(*f);
            return f ? f->result() : 0;
        });
        QVERIFY(ctx->screens.open(keys::singleWaybill, *ctx));
        QCOMPARE(modals.pending(), 0);
    }
};

}  // namespace

class ManualScreensTest : public QObject {
    Q_OBJECT

private slots:
    // The corrected issue from the console: 온도 right-click on the plan opens its loads
    // list, whose reissue puts the load into the buffer; the page in the console's
    // container 4 shows it; typed boxes write the buffer, the load moves the running
    // total, and the print stores the correction and prints it to PDF.
    void pageInConsole()
    {
        ScreenStation st;
        QTemporaryDir pdfs;
        testsupport::writeFile(st.ctx->folder.resolve(u"devices.ini"),
                               QStringLiteral("[printer]\nreports=%1\n").arg(pdfs.path()).toUtf8());
        // Nothing in the buffer yet: the loads list fills it.
        tables::Cursor* buffer = st.ctx->data().area(18);
        buffer->goTop();
        for (int i = 0; i < buffer->fieldCount(); ++i) buffer->replace(i, tables::blankValue(buffer->structure()[i]));
        st.ctx->dialogs.reprintKey.reset();
        QCOMPARE(st.shipment("update yejung set ch = 12, nuge = 1, jan = 88"), 1);
        shipment::registerShipmentScreens(st.ctx->screens);
        waybill::registerManualIssueScreens(st.ctx->screens);
        waybill::registerPlanLoadsScreen(st.ctx->screens);
        st.modals.on(waybill::kLoadsInstance, [&](QObject& w) {
            auto* loads = qobject_cast<waybill::PlanLoadsDialog*>(&w);
            if (!loads) return 0;
            if (loads->box(QStringLiteral("예정코드"))->text() != u"1") return -1;
            loads->fromBox()->setText("1");
            loads->toBox()->setText("1");
            st.prompter.yes();
            loads->reissueButton()->click();
            return 0;
        });
        auto onConsole = [&](shipment::ShipmentConsole* c) {
            QVERIFY(c);
            auto* page = c->page(4)->findChild<ManualIssuePage*>();
            QVERIFY(page);
            st.ctx->printReport = shipment::reportPrinter();
            // Plan 1 of the station's own entity is the current row; the right-click on 온도.
            tables::Cursor* plans = c->planModel()->cursor();
            QVERIFY(plans->locate([](const tables::Cursor& p) { return p.integer(u"code") == 1 && p.trimmed(u"법인코드") == u"179"; }));
            c->planModel()->followCursor();
            const int row = c->planModel()->cursorRow();
            const QRect cell = c->planGrid()->visualRect(c->planModel()->index(row, shipment::ShipmentConsole::ColTemperature));
            QTest::mouseClick(c->planGrid()->viewport(), Qt::RightButton, {}, cell.center());
            QCOMPARE(st.ctx->state.수정발행, 1);  // kept after the loads list closed
            QVERIFY(st.ctx->dialogs.reprintKey);
            QCOMPARE(*st.ctx->dialogs.reprintKey, st.key());
            c->show();  // the page reads the buffer when it is shown
            c->choosePage(4);
            QVERIFY(!c->refreshTimer()->isActive());
            QCOMPARE(page->box("saho")->text(), QString("한국건설"));
            QCOMPARE(page->box("lube")->text(), QString("12.00"));
            QCOMPARE(page->kindWordLabel()->text(), QString("자사송장"));
            focus(page->box("date"), QEvent::FocusIn);
            QCOMPARE(page->titleLine()->text(), QString("수정발행"));

            focus(page->box("lube"), QEvent::FocusIn);
            type(page->box("lube"), "15.5");
            focus(page->box("lube"), QEvent::FocusOut);
            QCOMPARE(st.buffer("lube"), QString("15.50"));
            QCOMPARE(page->box("nuge2")->text(), QString("15.50"));
            QCOMPARE(page->totalBox()->text(), QString("26.00"));  // tare 10.50 of car 1234
            type(page->box("hon"), "4");
            focus(page->box("hon"), QEvent::FocusOut);
            QCOMPARE(st.prompter.last().text, QString("잘못된 양식 지정 입니다."));
            type(page->box("hon"), "0");
            focus(page->box("hon"), QEvent::FocusOut);
            QCOMPARE(page->kindWordLabel()->text(), QString("아스콘"));

            st.prompter.yes();
            page->printButton()->click();
            QCOMPARE(st.ctx->state.수정발행, 0);
        };
        st.modals.on(keys::console, [&](QObject& w) {
            onConsole(qobject_cast<shipment::ShipmentConsole*>(&w));
            return 0;
        });
        QVERIFY(shell::workmenu::openConsole(*st.ctx));
        QCOMPARE(st.modals.pending(), 0);
        QCOMPARE(st.stored(st.key(), "lube || ' ' || nuge2"), QString("15.5 15.5"));
        QCOMPARE(st.planTotals(1), QString("1 15.5 84.5 0900"));
        // The loads list's reprint, then the corrected issue.
        const QStringList files = QDir(pdfs.path()).entryList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed);
        QCOMPARE(files.size(), 2);
        const QString text = testsupport::squeezed(testsupport::pdfText(QDir(pdfs.path()).filePath(files[1])));
        QVERIFY2(text.contains("한국건설") && text.contains("15.5"), qPrintable(text));
    }

    void pageLookups_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("client");  // what the client-code box holds first
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("result");  // the boxes afterwards
        QTest::newRow("client by code") << "scode" << "A00" << "" << 2
                                        << "browse5: A002 대한토건 / A0011 동부산업 / A001 한국건설" << "A001|한국건설";
        QTest::newRow("client by name, one per name") << "saho" << "한국" << "" << 0 << "browse5: A001 한국건설" << "A001|한국건설";
        QTest::newRow("empty client box") << "scode" << "" << "" << -1 << "browse5: " << "|";
        QTest::newRow("sites of exactly the client") << "hcode" << "" << "A001" << 1 << "browse6: 001 시청현장 / 002 외곽현장"
                                                     << "002|외곽현장";
        QTest::newRow("site by name") << "hyun" << "외곽" << "A001" << 0 << "browse6: 002 외곽현장" << "002|외곽현장";
        QTest::newRow("sites without a client") << "hcode" << "" << "" << 0 << "browse6: 009 무소속현장" << "009|무소속현장";
        QTest::newRow("NULL site") << "hcode" << "" << "A002" << 0 << "browse6: 001 NULL현장" << "001|";
        QTest::newRow("every product") << "bcode" << "zzz" << "" << 1 << "browse3: 0101 밀입도 / 0202 세립도" << "0202|세립도 10mm";
        QTest::newRow("vehicle by driver") << "name" << "이기" << "" << 0 << "browse7: 5678 이기사" << "5678|이기사";
        QTest::newRow("vehicle by number") << "cno" << "12" << "" << 0 << "browse7: 1234 김기사" << "1234|김기사";
    }
    void pageLookups()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, client);
        QFETCH(int, choice);
        QFETCH(QString, listed);
        QFETCH(QString, result);
        ScreenStation st;
        ManualIssuePage page(*st.ctx);
        type(page.box("scode"), client);
        type(page.box(field), typed);
        st.choices.push_back(choice);
        enter(page.box(field));
        QCOMPARE(st.listed, QStringList{listed});
        const QStringList pair = field.startsWith(u'h') ? QStringList{"hcode", "hyun"}
                                 : field.startsWith(u'b') ? QStringList{"bcode", "bhap"}
                                 : field == u"cno" || field == u"name" ? QStringList{"cno", "name"}
                                                                        : QStringList{"scode", "saho"};
        QCOMPARE(page.box(pair[0])->text().trimmed() + u'|' + page.box(pair[1])->text().trimmed(), result);
        QCOMPARE(st.buffer(pair[0]) + u'|' + st.buffer(pair[1]), result);
        if (pair[0] == u"bcode") {
            const int t = page.box("temp")->text().toInt();
            QVERIFY(t >= 150 && t <= 170);
        }
        if (field == u"name") QCOMPARE(page.box("bincar")->text(), QString("11.00"));
    }

    // The aggregate build: the vehicle of the buffer's car set up when the page is made,
    // and the running total from the day's kind-1 loads.
    void pageAggregate()
    {
        ScreenStation st;
        st.ctx->state.jepum_jong = 2;
        st.intoBuffer(st.key(1, 7, 1));
        st.setBuffer({{"cno", "  12"}});
        st.prompter.answer(0);  // "> 차 량 선 택  <": the cars whose number holds 12
        ManualIssuePage page(*st.ctx);
        QCOMPARE(st.prompter.last().title, QString("> 차 량 선 택  <"));
        QCOMPARE(st.prompter.last().options.size(), 1);
        QVERIFY(st.prompter.last().options[0].startsWith("1234|김기사|10.5"));
        QCOMPARE(st.buffer("cno") + '|' + st.buffer("name") + '|' + st.buffer("chulman") + '|' + st.buffer("bincar"),
                 QString("1234|경기12가34|김기사|10.50"));  // the buffer's name holds 10 bytes
        type(page.box("lube"), "4");
        focus(page.box("lube"), QEvent::FocusOut);
        // Waybills 7 (12.00) and 9 (3.00) of kind 1, plus 4.
        QCOMPARE(page.box("nuge2")->text(), QString("19.00"));
    }

    void pageRenumbers()
    {
        ScreenStation st;
        ManualIssuePage page(*st.ctx);
        type(page.bracketBox(), "3");
        type(page.box("cono"), "8");
        page.renumber();
        QCOMPARE(st.prompter.last().text, QString("기존 송장번호가 있읍니다!"));
        type(page.box("cono"), "23");
        page.renumber();
        QCOMPARE(st.stored(st.key(1, 23), "cono || ' ' || time"), QString("23 0900"));
        QCOMPARE(st.ctx->dialogs.reprintKey->cono, 23);
    }

    // Opening the form: the kind and prt words, the recycled-mix texts, the boxes shown.
    void formOpens()
    {
        ScreenStation st;
        tables::Cursor* plant = st.ctx->data().area(9);
        plant->goTop();
        plant->replace(u"mixold", "구재 30%");
        st.ctx->state.임의발행 = 1;
        st.setBuffer({{"prt", 1}});
        st.withForm([&](SingleWaybillForm& f) {
            QCOMPARE(f.windowTitle(), QString("송장관리(발행)"));
            QCOMPARE(f.titleLabel()->text(), QString("임 의 발 행"));
            QCOMPARE(f.kindWordLabel()->text(), QString("아스콘"));
            QCOMPARE(f.prtWordLabel()->text(), QString("타사송장"));
            QCOMPARE(f.prtCaption()->text(), QString("회사선택"));
            QVERIFY(!f.recycledPanel()->isHidden());
            QVERIFY(f.box("gol")->isHidden());
            QCOMPARE(f.box("mixold")->text(), QString("구재 30%"));
            QCOMPARE(f.exitButton()->toolTip(), QString("임의 발행 종료"));
            f.dateEntered();
            QCOMPARE(f.titleLabel()->text(), QString("임의발행"));
            type(f.box("prt"), "5");
            f.prtValidated();
            QCOMPARE(f.box("prt")->text(), QString("1"));
            // An ad-hoc issue printed twice: two identical prints, nothing stored, still open.
            const QStringList waybills = st.dump("songjang");
            st.prompter.yes().yes();
            f.printButton()->click();
            f.printButton()->click();
            QCOMPARE(st.prints.size(), 2);
            QCOMPARE(st.prints[0].buffer, st.prints[1].buffer);
            QCOMPARE(st.prints[0].layout, QString("print\\SONG30"));
            QCOMPARE(st.dump("songjang"), waybills);
            QVERIFY(f.result() == 0);
            f.exitButton()->click();
        });
        QCOMPARE(st.ctx->state.form_chk_word, QString("임의"));
        QCOMPARE(st.ctx->state.임의발행, 0);
    }

    // The corrected issue stores on the key taken at opening, closes the form and prints.
    void formCorrects()
    {
        ScreenStation st;
        st.ctx->state.수정발행 = 1;
        st.ctx->state.ch_nolo = "CHUL";
        QWidget list;  // the management list that opened the correction
        list.setEnabled(false);
        st.ctx->state.sujung_name = &list;
        const WaybillRowKey opened = st.key();
        st.withForm([&](SingleWaybillForm& f) {
            // A key recorded after the form opened does not redirect its store.
            st.ctx->dialogs.reprintKey = st.key(1, 9, 1);
            type(f.box("lube"), "13.25");
            type(f.box("time"), "1015");
            st.prompter.yes();
            f.printButton()->click();
            QCOMPARE(f.result(), int(QDialog::Accepted));
        });
        QCOMPARE(st.stored(opened, "lube || ' ' || time"), QString("13.25 1015"));
        QCOMPARE(st.stored(st.key(1, 9, 1), "lube || ' ' || time"), QString("3 0900"));
        QCOMPARE(st.ctx->state.form_chk_word, QString("수정"));
        QCOMPARE(st.ctx->state.수정발행, 0);
        QCOMPARE(st.prints.size(), 1);
        QVERIFY(list.isEnabled());
    }

    void formSearches()
    {
        ScreenStation st;
        int mixPicks = 0;
        st.ctx->screens.add(keys::mixPicker, [&](AppContext& c) {
            ++mixPicks;
            QCOMPARE(c.state.look_code, QString("99"));
            QCOMPARE(c.state.head, 1);
            c.data().area(6)->goTop();  // leaves 0101 current
        });
        st.withForm([&](SingleWaybillForm& f) {
            type(f.box("bcode"), "02");
            enter(f.box("bcode"));
            QCOMPARE(f.box("bcode")->text(), QString("0202"));
            QCOMPARE(mixPicks, 0);
            type(f.box("bcode"), "99");
            enter(f.box("bcode"));
            QCOMPARE(mixPicks, 1);
            QCOMPARE(f.box("bcode")->text(), QString("0101"));
            QCOMPARE(st.ctx->state.maxondo, Decimal::fromInt(170));

            // A car nobody has: the list of all vehicles.
            type(f.box("cno"), "77");
            st.prompter.answer(1);
            enter(f.box("cno"));
            QCOMPARE(st.prompter.last().title, QString(" > 거래/현장 자료  < "));
            QCOMPARE(st.prompter.last().options.size(), 2);
            QCOMPARE(f.box("cno")->text(), QString("5678"));
            QCOMPARE(f.box("name")->text(), QString("이기사"));

            // The client search matches names; the site search the client's sites.
            type(f.box("scode"), "대한");
            st.prompter.answer(0);
            enter(f.box("scode"));
            QCOMPARE(f.box("saho")->text(), QString("대한토건"));
            QCOMPARE(st.prompter.last().title, QString(" > 거래/현장 자료  < "));
            type(f.box("hcode"), "");
            st.prompter.answer(0);
            enter(f.box("hcode"));
            QCOMPARE(st.prompter.last().title, QString(" > 현장 자료  < "));
            QCOMPARE(st.buffer("hyun"), QString());  // "NULL현장" is taken as blanks

            // Renumbering from the form: the number of the opened waybill.
            type(f.box("cono"), "7");
            f.renumber();
            QCOMPARE(st.prompter.last().text, QString("기존 송장번호가 있읍니다!"));
            type(f.box("cono"), "23");
            f.renumber();
            QCOMPARE(st.stored(st.key(1, 23), "cono"), QString("23"));

            // Esc: closes, stores and prints nothing.
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        QVERIFY(st.prints.isEmpty());
    }

    // Asphalt with prt_use DOS: the plain-text waybill instead of the layout.
    void formPlainText()
    {
        ScreenStation st;
        testsupport::writeFile(st.ctx->folder.resolve(u"devices.ini"), "[printer]\r\nLPT1=" + st.ctx->folder.resolve(u"lpt1.out").toUtf8() + "\r\n");
        st.ctx->state.prt_use = "DOS";
        st.ctx->state.임의발행 = 1;
        st.withForm([&](SingleWaybillForm& f) {
            st.prompter.yes();
            f.printButton()->click();
            f.exitButton()->click();
        });
        QVERIFY(st.prints.isEmpty());
        QVERIFY(st.ctx->folder.exists(u"REPORT.txt"));
    }

    void formUpkeep()
    {
        ScreenStation st;
        int editors = 0;
        st.ctx->screens.add(keys::programEditor, [&](AppContext& c) {
            ++editors;
            QCOMPARE(c.state.look_code, QString("print_data"));
        });
        st.prompter.no();
        waybill::upkeepSingleWaybillLayout(*st.ctx);
        QCOMPARE(st.prompter.last().title, QString("송장 내용 수정"));
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
        QCOMPARE(editors, 0);
        st.ctx->state.prt_use = "DOS";
        st.prompter.yes();
        waybill::upkeepSingleWaybillLayout(*st.ctx);
        QCOMPARE(editors, 1);
    }
};

QTEST_MAIN(ManualScreensTest)
#include "tst_manual_screens.moc"
