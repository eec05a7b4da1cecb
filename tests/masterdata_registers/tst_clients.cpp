/*
 * Drives the client and site register through its screen and checks the result in the database:
 * registering, modifying, deleting, searching, sorting and typing into restricted boxes. A test
 * usually seeds rows, builds the screen, fills boxes by object name, queues the answer to the
 * confirmation and then clicks, because the click asks its question at once. The prompter keeps
 * the titles and texts for later checks, and the shared state shows which sort order and window
 * name are in force. Screens hold a reference to the fixture's context, so the fixture is declared
 * first and destroyed last.
 */
#include "support/GridCells.h"
#include "RegisterFixture.h"

#include "context/RegistryKeys.h"
#include "masterdata/ClientRegister.h"
#include "masterdata/PickLists.h"
#include "masterdata/RenameCascade.h"
#include "masterdata/screens/ClientRegisterScreen.h"
#include "masterdata/screens/PickListDialog.h"
#include "masterdata/screens/ProductRegisterScreen.h"
#include "masterdata/screens/RegisterScreens.h"
#include "masterdata/screens/TextBox.h"
#include "masterdata/screens/VehicleScreens.h"
#include "masterdata/screens/VehicleStaffRegister.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace masterdata;

class ClientTests : public QObject {
    Q_OBJECT
private slots:

    void registerClientThroughScreen()
    {
        RegisterFixture f;
        seedStaff(f);
        addClient(f, "A001", "가나건설");
        ClientRegisterScreen s(*f.ctx);
        gridcells::test(s.clientGrid());
        gridcells::test(s.siteGrid());
        s.show();
        // The typed letter selects the series for the next number. It is raised to upper case,
        // A001 is taken, so the new code is A002.
        s.box("거래처코드")->setText("a");
        s.check("신규입력")->click();
        QCOMPARE(s.box("거래처코드")->text(), QStringLiteral("A002"));
        // The check box works as a push button: it clears itself once the number is given and the
        // panel is emptied.
        QVERIFY(!s.check("신규입력")->isChecked());
        QVERIFY(s.box("거래처명")->text().isEmpty());
        QVERIFY(s.box("현장_거래처코드")->text().isEmpty());
        s.box("거래처명")->setText(QString(30, u'가'));
        s.box("주소")->setText("서울시 중구 " + QString(50, u'나'));
        s.box("이메일")->setText("a@b.kr");
        s.box("비고2")->setText("메모");
        // Combo indexes count from 0 and the stored codes from 1: index 1 here is stored as 2, and
        // index 3 of 구분코드 as 4.
        s.combo("민관구분")->setCurrentIndex(1);
        s.vatOption(2)->setChecked(true);
        s.combo("구분코드")->setCurrentIndex(3);
        s.combo("현장구분")->setCurrentIndex(1);
        s.combo("담당자코드")->setCurrentIndex(1);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex. Without
        // this line the name box would not follow the staff code.
        emit s.combo("담당자코드")->activated(1);
        QCOMPARE(s.box("담당자명")->text(), QStringLiteral("이영업"));

        f.prompter.yes();
        s.button("거래처등록")->click();
        const auto& shown = f.prompter.shown();
        // The confirmation and the success message are the only two windows. The confirmation
        // carries a time limit of 3000 ms.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].title, QStringLiteral("입력 확인"));
        QCOMPARE(shown[0].text, "A002[" + QString(30, u'가') + "] 를 입력 합니까?");
        QCOMPARE(shown[0].timeoutMs, 3000);
        QCOMPARE(int(shown[0].icon), int(prompt::Icon::Question));
        QCOMPARE(shown[1].text, QStringLiteral("현장입력 성공!"));

        // Credit 0, the empty d11_시공구분 and 매출 were not entered in this test; they are the values a
        // new client starts with.
        QCOMPARE(f.salesValue("select d11_cname, d11_mgcode, d11_부가세구분, d11_cgubun, d11_관리번호, d15_code, d15_name, d11_email, "
                              "d11_remk, d11_여신액, d11_시공구분, d11_거래구분 from tovr110 where d11_code = 'A002'"),
                 QString(30, u'가') + "|2|포함|4|현장별|020|이영업|a@b.kr|메모|0||매출");
        // Registering a client also creates its collective site 000, which takes over the client's
        // staff member and its choice of 현장별.
        QCOMPARE(f.salesRows("select d16_code, d16_cname, d15_code, d16_15name, 현장구분 from tovr165 where d11_code = 'A002'"),
                 QStringList{"000|현장통합|020|이영업|현장별"});
        // The new client is current and shows its one site; the next site is 001.
        QCOMPARE(s.box("거래처코드")->text(), QStringLiteral("A002"));
        QCOMPARE(gridcells::rows(s.siteGrid()), 1);
        QCOMPARE(gridcells::cell(s.siteGrid(), 0, 1), QStringLiteral("현장통합"));
        QCOMPARE(f.ctx->state.order_key, QStringLiteral("d11_code"));
        s.check("현장신규입력")->click();
        QCOMPARE(s.box("현장코드")->text(), QStringLiteral("001"));
    }

    // A registration whose automatic site fails is reported and the form keeps what
    // was typed: the list is not read again as after a success.
    void failedAutomaticSiteKeepsTheForm()
    {
        RegisterFixture f;
        seedStaff(f);
        addClient(f, "A001", "가나건설");
        // The trigger lets the client insert pass and stops the site insert, so the failure comes
        // in the second step of the registration.
        QCOMPARE(f.sales("create trigger no_site before insert on tovr165 begin select raise(abort, 'locked'); end"), 1);
        ClientRegisterScreen s(*f.ctx);
        s.show();
        s.box("거래처코드")->setText("B001");
        s.box("거래처명")->setText("다라상사");
        s.box("대표자명")->setText("김대표");
        f.prompter.yes();
        s.button("거래처등록")->click();
        QCOMPARE(f.prompter.texts().last(), QStringLiteral("입력 실패!"));
        QCOMPARE(s.box("거래처코드")->text(), QStringLiteral("B001"));
        QCOMPARE(s.box("대표자명")->text(), QStringLiteral("김대표"));
        // Still one row: the grid shows the list as it was read before the attempt.
        QCOMPARE(gridcells::rows(s.clientGrid()), 1);
    }

    // The digit boxes take the digits typed with or without their hyphens; a hyphen
    // typed in the wrong place is passed over, and an untouched box stores nothing.
    void maskedBoxesStoreWhatIsTyped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The digits are grouped 3-2-5 for a business number and 6-7 for a resident number. A
        // postcode of six digits becomes 3-3, while one of five is stored without a hyphen.
        QTest::newRow("business, digits") << "사업자번호" << "d11_cno" << "1234567890" << "123-45-67890";
        QTest::newRow("business, hyphens") << "사업자번호" << "d11_cno" << "123-45-67890" << "123-45-67890";
        // The hyphen after the fourth digit is ignored and the digits are grouped afresh:
        // 1234567890 gives 123-45-67890.
        QTest::newRow("business, hyphen misplaced") << "사업자번호" << "d11_cno" << "1234-5-67890" << "123-45-67890";
        QTest::newRow("business, untouched") << "사업자번호" << "d11_cno" << "" << "";
        QTest::newRow("resident, digits") << "주민번호" << "d11_jmno" << "8001011234567" << "800101-1234567";
        QTest::newRow("resident, hyphen") << "주민번호" << "d11_jmno" << "800101-1234567" << "800101-1234567";
        QTest::newRow("resident, untouched") << "주민번호" << "d11_jmno" << "" << "";
        QTest::newRow("postcode, six digits") << "우편번호" << "d11_post" << "123456" << "123-456";
        QTest::newRow("postcode, hyphen") << "우편번호" << "d11_post" << "123-456" << "123-456";
        QTest::newRow("postcode, five digits") << "우편번호" << "d11_post" << "04524" << "04524";
        QTest::newRow("postcode, untouched") << "우편번호" << "d11_post" << "" << "";
    }
    void maskedBoxesStoreWhatIsTyped()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        RegisterFixture f;
        seedStaff(f);
        ClientRegisterScreen s(*f.ctx);
        s.show();
        s.box("거래처코드")->setText("B001");
        s.box("거래처명")->setText("다라상사");
        s.box(box)->clear();
        s.box(box)->setFocus();
        // The text is typed key by key, because the hyphens are handled while typing.
        QTest::keyClicks(s.box(box), typed);
        // None of these inputs may be refused, not even the misplaced hyphen. This is checked
        // before the confirmation adds its own text to the list.
        QVERIFY(f.prompter.texts().isEmpty());
        f.prompter.yes();
        s.button("거래처등록")->click();
        QCOMPARE(f.salesRows(QStringLiteral("select %1 from tovr110 where d11_code = 'B001'").arg(column)), QStringList{stored});
        // Shown again as stored when the client is selected.
        QCOMPARE(s.box(box)->value(), stored);
    }

    // A client loaded with a value in any stored form, saved after another box was
    // changed, keeps that value exactly; the box shows it as stored.
    void loadedMaskedValuesSaveUnchanged_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::newRow("postcode of five") << "우편번호" << "d11_post" << "04524";
        QTest::newRow("postcode of six") << "우편번호" << "d11_post" << "123-456";
        // Neither of the two accepted postcode shapes. Regrouping the digits on load or save would
        // turn it into 04524 and silently change the record.
        QTest::newRow("postcode, odd") << "우편번호" << "d11_post" << "045-24";
        QTest::newRow("business, hyphens") << "사업자번호" << "d11_cno" << "123-45-67890";
        // Digits typed by hand would get hyphens, but a stored value without them has to stay as
        // it is when only another box was edited.
        QTest::newRow("business, digits only") << "사업자번호" << "d11_cno" << "1234567890";
        QTest::newRow("business, damaged") << "사업자번호" << "d11_cno" << "123--4-5-678";
        QTest::newRow("resident, hyphen") << "주민번호" << "d11_jmno" << "800101-1234567";
        QTest::newRow("resident, digits only") << "주민번호" << "d11_jmno" << "8001011234567";
    }
    void loadedMaskedValuesSaveUnchanged()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        RegisterFixture f;
        seedStaff(f);
        addClient(f, "A001", "가나건설");
        // Written straight into the table, since typing the value into the box would already bring
        // it into the usual form.
        QCOMPARE(f.sales(QStringLiteral("update tovr110 set %1 = ?v where d11_code = 'A001'").arg(column), {{"v", stored}}), 1);
        ClientRegisterScreen s(*f.ctx);
        s.show();
        QCOMPARE(s.box(box)->text(), stored);
        s.box("대표자명")->setFocus();
        // QTest::keyClicks converts each character to Latin-1 and would lose Korean syllables.
        // Each one is therefore sent as a key event that carries its text.
        for (const QChar ch : QStringLiteral("홍길동"))
            QTest::sendKeyEvent(QTest::Click, s.box("대표자명"), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        f.prompter.yes();
        s.button("거래처수정")->click();
        // The second column proves that the save really took place; an unchanged number alone
        // would also be seen if nothing had been written.
        QCOMPARE(f.salesRows(QStringLiteral("select %1, d11_name from tovr110 where d11_code = 'A001'").arg(column)),
                 QStringList{stored + "|홍길동"});
    }

    // A picture of the register for the reviewer: a client with its masked numbers.
    void clientRegisterPicture()
    {
        RegisterFixture f;
        seedStaff(f);
        addClient(f, "A001", "가나건설");
        ClientRegisterScreen s(*f.ctx);
        s.show();
        s.box("거래처코드")->setText("A002");
        s.box("거래처명")->setText("한빛산업(주)");
        // The digit boxes are emptied first, so that typing starts at the first position.
        for (const char* masked : {"사업자번호", "주민번호"}) s.box(QString::fromUtf8(masked))->clear();
        QTest::keyClicks(s.box("사업자번호"), "1234567890");
        QTest::keyClicks(s.box("주민번호"), "8001011234567");
        s.box("주소")->setText("서울시 중구 세종대로 110");
        f.prompter.yes();
        s.button("거래처등록")->click();
        QCOMPARE(s.box("사업자번호")->text(), QStringLiteral("123-45-67890"));
        // Gives the event loop time to lay out and paint the reloaded panel before it is grabbed.
        QTest::qWait(50);
        const QString png = QStringLiteral(TEST_BUILD_DIR "/client_register.png");
        // The picture itself is not compared; the test only requires that it can be written.
        QVERIFY(s.grab().save(png, "PNG"));
    }

    // Each box takes the width and kind of its column; what does not fit is
    // refused with a message and the box keeps what it held.
    void boxesRefuseWhatTheirColumnCannotHold_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");  // the first refusal; empty: none
        QTest::newRow("price, letters") << "product" << "민수단가" << "abc" << "" << "숫자만 입력할 수 있습니다.";
        // Only the minus sign is refused. The 5 typed after it is accepted, so the box ends up
        // with 5 and one message.
        QTest::newRow("price, negative") << "product" << "관수단가" << "-5" << "5" << "음수는 입력할 수 없습니다.";
        QTest::newRow("price, thousands") << "product" << "민수단가" << "12,500" << "12,500" << "";
        QTest::newRow("price, seven digits") << "product" << "민수단가" << "1234567" << "123456" << "정수는 6자리까지만 입력할 수 있습니다.";
        // Eleven keys are pressed and the first three stay. Every further digit is refused
        // separately, which is why only the first message is compared.
        QTest::newRow("temperature, three digits") << "product" << "최저온도값" << "99999999999" << "999" << "정수는 3자리까지만 입력할 수 있습니다.";
        QTest::newRow("quantity, places") << "product" << "g1" << "12.345" << "12.34" << "소수는 2자리까지만 입력할 수 있습니다.";
        // A Korean syllable counts as two bytes: ten of them fill the 20 bytes and the eleventh is
        // refused.
        QTest::newRow("product name, bytes") << "product" << "규격명" << "가나다라마바사아자차카" << "가나다라마바사아자차"
                                             << "20바이트(한글 10자)까지만 입력할 수 있습니다.";
        QTest::newRow("client name, past 15 syllables") << "client" << "거래처명" << "가나다라마바사아자차카타파하거너" << "가나다라마바사아자차카타파하거너" << "";
        QTest::newRow("business number, letters") << "client" << "사업자번호" << "12a" << "12" << "숫자와 하이픈(-)만 입력할 수 있습니다. 예) 123-45-67890";
        QTest::newRow("client name, mixed") << "client" << "거래처명" << "(주)가나건설ABC" << "(주)가나건설ABC" << "";
        // The limit counts characters typed, so the fifth one is dropped and 0001 stays.
        QTest::newRow("site code, four") << "client" << "현장코드" << "00012" << "0001" << "4바이트(한글 2자)까지만 입력할 수 있습니다.";
        QTest::newRow("vehicle code, letters") << "vehicle" << "Text3" << "12AB" << "12" << "숫자만 입력할 수 있습니다.";
        QTest::newRow("vehicle code, five digits") << "vehicle" << "Text3" << "12345" << "1234" << "4자리까지만 입력할 수 있습니다.";
        QTest::newRow("vehicle tare, places") << "vehicle" << "Text5" << "12.345" << "12.34" << "소수는 2자리까지만 입력할 수 있습니다.";
        QTest::newRow("vehicle capacity") << "vehicle" << "Text8" << "123" << "12" << "정수는 2자리까지만 입력할 수 있습니다.";
        // Three bytes hold three digits but only one Korean syllable, as the message says.
        QTest::newRow("staff code") << "vehicle" << "담당자코드" << "0012" << "001" << "3바이트(한글 1자)까지만 입력할 수 있습니다.";
        // Month 13 is not noticed while the date is incomplete. The last digit completes it, the
        // check fails, and only that digit is refused.
        QTest::newRow("date, no such day") << "date" << "date" << "2026.13.01" << "2026.13.0" << "없는 날짜입니다.";
        QTest::newRow("date, letters") << "date" << "date" << "2026a" << "2026" << "날짜는 yyyy.mm.dd 로 입력하세요.";
    }
    void boxesRefuseWhatTheirColumnCannotHold()
    {
        QFETCH(QString, screen);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        RegisterFixture f;
        // Declared after the fixture, so the screen is destroyed while the context it refers to
        // still exists.
        std::unique_ptr<QWidget> w;
        if (screen == u"product") w = std::make_unique<ProductRegisterScreen>(*f.ctx);
        else if (screen == u"client") w = std::make_unique<ClientRegisterScreen>(*f.ctx);
        else if (screen == u"vehicle") w = std::make_unique<VehicleStaffRegister>(*f.ctx);
        else {
            // The date rule needs no register: a single box on a bare widget is enough.
            // tellRefusals connects its refusals to the prompter.
            w = std::make_unique<QWidget>();
            auto* b = new TextBox(box, w.get());
            b->setDate();
            tellRefusals(w.get(), f.prompter);
        }
        TextBox* b = w->findChild<TextBox*>(box);
        QVERIFY(b);
        b->clear();
        // Drops whatever was shown while the screen was built and the box emptied, so that entry 0
        // is the first refusal caused by the typing.
        f.prompter.clear();
        for (QChar ch : typed) QTest::sendKeyEvent(QTest::Click, b, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QCOMPARE(b->text(), kept);
        const QStringList said = f.prompter.texts();
        // value(0) yields an empty string for an empty list, so rows that expect no message pass
        // through the same comparison. The icon may be read only when a message was shown.
        QCOMPARE(said.value(0), message);
        if (!message.isEmpty()) QCOMPARE(int(f.prompter.shown()[0].icon), int(prompt::Icon::Exclamation));
    }

    void modificationKeepsUnshownColumnsAndCascades()
    {
        RegisterFixture f;
        seedStaff(f);
        addClient(f, "A001", "가나건설");
        // These values differ from the ones a new client gets, such as credit 0 and 매출. A save
        // that rebuilt the row from the visible boxes alone would reset them.
        f.sales("update tovr110 set d11_여신액 = 5000, d11_거래구분 = '매입', d11_시공구분 = 'S', d11_sdate = '2026-01-02', "
                "d11_email = 'x@y.kr', d11_remk = '비고' where d11_code = 'A001'");
        addSite(f, "A001", "000", "현장통합");
        addSite(f, "A001", "001", "본사현장");
        // One copy of the old name in each database, both unlike the current name, so the cascade
        // must find them by client code and not by the old text.
        f.sales("insert into tovr310 (d31_date, d11_code, d11_cname, d16_code, d16_cname) values ('2020-01-01', 'A001', '옛이름', '001', '본사현장')");
        f.shipment("insert into songjang (date, code, cono, scode, saho, hcode, chek) values ('2019-05-05', 1, 1, 'A001', '옛이름', '001', 1)");

        ClientRegisterScreen s(*f.ctx);

        gridcells::test(s.clientGrid());

        gridcells::test(s.siteGrid());
        s.show();
        QCOMPARE(s.box("거래처코드")->text(), QStringLiteral("A001"));
        QCOMPARE(s.box("이메일")->text(), QStringLiteral("x@y.kr"));
        QCOMPARE(s.box("비고2")->text(), QStringLiteral("비고"));
        // The outer blanks must be gone in the question, in the register and in both copies.
        s.box("거래처명")->setText(" 가나건설(주) ");
        f.prompter.yes();
        s.button("거래처수정")->click();
        QCOMPARE(f.prompter.shown().first().title, QStringLiteral("삭제 확인"));
        QCOMPARE(f.prompter.shown().first().text, QStringLiteral("A001[가나건설(주)] 를 수정 합니까?"));
        // Unlike registration, a successful modification shows no message after the question.
        QCOMPARE(f.prompter.shown().size(), 1);
        QCOMPARE(f.salesValue("select d11_cname, d11_email, d11_remk, d11_여신액, d11_거래구분, d11_시공구분, d11_sdate from tovr110"),
                 QStringLiteral("가나건설(주)|x@y.kr|비고|5000|매입|S|2026-01-02"));
        QCOMPARE(f.salesValue("select d11_cname from tovr310"), QStringLiteral("가나건설(주)"));
        QCOMPARE(f.shipmentRows("select saho from songjang"), QStringList{"가나건설(주)"});
        // Every site, the automatic one included, takes the client's staff member.
        QCOMPARE(f.salesRows("select d16_code, d15_code, d16_15name from tovr165 order by d16_code"),
                 (QStringList{"000|010|김영업", "001|010|김영업"}));
    }

    void deletionSelectsThePreviousClient_data()
    {
        QTest::addColumn<QString>("row");  // client to delete
        QTest::addColumn<QString>("after");
        // The first client has no predecessor, so the one that moves up into its place becomes
        // current. In the other cases it is the client before.
        QTest::newRow("first client") << "A001" << "A002";
        QTest::newRow("middle client") << "A002" << "A001";
        QTest::newRow("last client") << "A003" << "A002";
    }

    void deletionSelectsThePreviousClient()
    {
        QFETCH(QString, row);
        QFETCH(QString, after);
        RegisterFixture f;
        for (const char* c : {"A001", "A002", "A003"}) {
            addClient(f, c, QStringLiteral("거래처%1").arg(c));
            // Each client owns one site, so deleting one client must leave exactly two sites.
            addSite(f, c, "000", "현장통합");
        }
        ClientRegisterScreen s(*f.ctx);
        gridcells::test(s.clientGrid());
        gridcells::test(s.siteGrid());
        s.show();
        // The last digit of the code gives the grid row: A002 is row 1.
        const int r = row.right(1).toInt() - 1;
        gridcells::setCurrent(s.clientGrid(), r, 0);
        QCOMPARE(s.box("거래처코드")->text(), row);
        // The chosen client's row is tinted, the others white.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(s.clientGrid()->model()->index(i, 1).data(Qt::BackgroundRole).value<QColor>(),
                     i == r ? QColor(0, 255, 255) : QColor(Qt::white));
        f.prompter.yes();
        s.button("거래처삭제")->click();
        QCOMPARE(f.prompter.last().text, QStringLiteral("%1[거래처%1] 를 삭제 합니까?\n(관련 현장도 모두 삭제 됩니다!)").arg(row));
        // The question promises that the client's sites go too, so both tables are counted for the
        // deleted code, and the sites of the others after that.
        QCOMPARE(f.salesValue("select count(*) from tovr110 where d11_code = ?c", {{"c", row}}), QStringLiteral("0"));
        QCOMPARE(f.salesValue("select count(*) from tovr165 where d11_code = ?c", {{"c", row}}), QStringLiteral("0"));
        QCOMPARE(f.salesValue("select count(*) from tovr165"), QStringLiteral("2"));
        QCOMPARE(s.box("거래처코드")->text(), after);
        QCOMPARE(gridcells::rows(s.clientGrid()), 2);
    }

    void searchComparesCaseInsensitively()
    {
        RegisterFixture f;
        addClient(f, "A001", "ABC상사");
        addClient(f, "A002", "abc건설");
        addClient(f, "A003", "가나다");
        ClientRegisterScreen s(*f.ctx);
        gridcells::test(s.clientGrid());
        gridcells::test(s.siteGrid());
        s.show();
        QStringList listed;
        // The list is modal and blocks the search, so this handler has to be in place beforehand.
        // It notes the names, moves down one row and accepts, which chooses the second entry.
        f.modals.every<PickListDialog>([&](PickListDialog& d) {
            for (int i = 0; i < gridcells::rows(d.grid()); ++i) listed << gridcells::cell(d.grid(), i, 1).trimmed();
            QTest::keyClick(d.grid(), Qt::Key_Down);
            QTest::keyClick(d.grid(), Qt::Key_Return);
        });
        // Blanks are dropped and case is ignored: aBc finds both ABC상사 and abc건설. The second entry
        // of the list is A002.
        s.box("거래처검색")->setText(" aBc ");
        QTest::keyClick(s.box("거래처검색"), Qt::Key_Return);
        QCOMPARE(listed, (QStringList{"ABC상사", "abc건설"}));
        QCOMPARE(s.box("거래처코드")->text(), QStringLiteral("A002"));

        // No match, and an empty text: a message and no list.
        for (const char* text : {"xyz", "  "}) {
            // The handler above fills listed whenever a list opens, so a list that stays empty
            // shows that none was opened.
            listed.clear();
            f.prompter.clear();
            s.box("거래처검색")->setText(QString::fromUtf8(text));
            s.search();
            QVERIFY(listed.isEmpty());
            QCOMPARE(f.prompter.last().text, QStringLiteral("해당 데이타가 없읍니다!"));
        }
    }

    void openingAndClosingSetTheProgramWideNames()
    {
        RegisterFixture f;
        // Position and busy flag are set before the screen is built: the constructor moves the
        // window to vleft, vtop, and the 1 in work makes the reset on closing visible.
        f.ctx->state.vleft = 540;
        f.ctx->state.vtop = 195;
        f.ctx->state.work = 1;
        ClientRegisterScreen s(*f.ctx);
        gridcells::test(s.clientGrid());
        gridcells::test(s.siteGrid());
        QCOMPARE(s.pos(), QPoint(540, 195));
        QCOMPARE(f.ctx->state.form_name, QStringLiteral("현장기초"));
        QCOMPARE(f.ctx->state.finame, QStringLiteral("현장기초"));
        QCOMPARE(f.ctx->state.order_key, QStringLiteral("d11_code"));
        s.show();
        // Closing through the button clears the busy flag and the window name, so that the rest of
        // the program no longer takes the register for open.
        s.button("현장닫기")->click();
        QVERIFY(!s.isVisible());
        QCOMPARE(f.ctx->state.work, 0);
        QCOMPARE(f.ctx->state.finame, QString());
    }

    void koreanInputBoxes()
    {
        RegisterFixture f;
        ClientRegisterScreen s(*f.ctx);
        gridcells::test(s.clientGrid());
        gridcells::test(s.siteGrid());
        const QStringList korean{"거래처검색", "거래처명", "대표자명", "주소", "업태", "종목", "거래처전화번호", "담당자명", "비고2",
                                 "현장명", "현장연락처1", "현장연락처2", "특기사항1", "특기사항2"};
        const QStringList latin{"거래처코드", "사업자번호", "주민번호", "핸드폰번호", "팩스", "이메일", "현장코드"};
        // Names and free text start in Korean input, codes, numbers and the mail address in Latin.
        // The box name is passed along so that a failure tells which one is wrong.
        for (const QString& name : korean) QVERIFY2(s.box(name)->koreanInput(), qPrintable(name));
        for (const QString& name : latin) QVERIFY2(!s.box(name)->koreanInput(), qPrintable(name));
    }

    void sortingByHeader()
    {
        RegisterFixture f;
        addClient(f, "A001", "다라");
        addClient(f, "A002", "가나");
        ClientRegisterScreen s(*f.ctx);
        gridcells::test(s.clientGrid());
        gridcells::test(s.siteGrid());
        s.show();
        // Column 1 is the client name. 가나 (A002) moves above 다라 (A001), the reverse of the order
        // by code.
        s.sortBy(1);
        QCOMPARE(f.ctx->state.order_key, QStringLiteral("d11_cname"));
        QCOMPARE(gridcells::cell(s.clientGrid(), 0, 0), QStringLiteral("A002"));
        QCOMPARE(s.box("거래처코드")->text(), QStringLiteral("A001"));  // the panel keeps its client
        s.sortBy(7);  // 종목 does nothing
        QCOMPARE(f.ctx->state.order_key, QStringLiteral("d11_cname"));
        // A text that is not one of the known sort columns falls back to d11_code, so it does not
        // get into the order clause.
        QCOMPARE(clientOrderColumn("d11_code; drop table tovr110"), QStringLiteral("d11_code"));
    }

    void siteRegisterModifyDelete()
    {
        RegisterFixture f;
        seedStaff(f);
        addClient(f, "A001", "가나건설");
        // The address is longer than a site's address may be: of these 60 syllables a new site
        // takes over 50, as the check after its registration shows.
        f.sales("update tovr110 set d11_addr = ?a, d11_post = '123-456', d11_mgcode = '2' where d11_code = 'A001'",
                {{"a", QString(60, u'주')}});
        addSite(f, "A001", "000", "현장통합");
        // Values the site panel does not show, all different from the defaults. They must survive
        // a modification and must not pass to a new site.
        f.sales("update tovr165 set d17_jogun = '', d31_priper = 12.5, d16_time = 40, d16_kiro = 12.25, d16_여신액 = 777, "
                "d16_급지 = '3', d16_billremk = '청구' where d16_code = '000'");
        addClient(f, "B001", "다라건설");

        ClientRegisterScreen s(*f.ctx);

        gridcells::test(s.clientGrid());

        gridcells::test(s.siteGrid());
        s.show();
        QCOMPARE(s.box("현장코드")->text(), QStringLiteral("000"));
        // The screen holds the hidden columns of the current site beside the boxes. An empty
        // d17_jogun is already read as 1 here, and a later save writes that 1.
        QCOMPARE(s.heldSite().priper, QStringLiteral("12.5"));
        QCOMPARE(s.heldSite().jogun, QStringLiteral("1"));

        // New site: numbered, hidden values reset, client's staff.
        s.check("현장신규입력")->click();
        QCOMPARE(s.box("현장코드")->text(), QStringLiteral("001"));
        s.box("현장명")->setText(QString(60, u'현'));
        s.box("현장연락처1")->setText("02-123-4567");
        // A code typed into the client panel does not move the site to another client.
        s.box("거래처코드")->setText("B001");
        f.prompter.yes();
        s.button("현장등록")->click();
        QCOMPARE(f.prompter.shown().first().text, "001[" + QString(60, u'현') + "] 를 입력 합니까?");
        // The hidden values are back at their defaults: price 0.0, unit empty, time 0, distance
        // 0.00, credit 0. Nothing of site 000 has passed over. Staff member 010, the shortened
        // address and the postcode come from client A001.
        QCOMPARE(f.salesRows("select d11_code, d16_cname, d15_code, d16_15name, d16_tele, d16_addr, d16_post, d31_priper, d17_jogun, "
                             "d16_time, d16_kiro, d31_code, d16_여신액 from tovr165 where d16_code = '001'").value(0).split(u'|'),
                 ("A001|" + QString(60, u'현') + "|010|김영업|02-123-4567|" + QString(50, u'주') + "|123-456|0.0||0|0.00|2|0").split(u'|'));
        // The shared sort order now belongs to the site list; after work on a client it was
        // d11_code.
        QCOMPARE(f.ctx->state.order_key, QStringLiteral("d16_code"));
        QCOMPARE(gridcells::rows(s.siteGrid()), 2);

        // Registering the same site code again is refused.
        f.prompter.clear();
        // The code is typed by hand, since automatic numbering would give the next free one and
        // not meet the existing site.
        s.box("현장코드")->setText("001");
        s.box("현장명")->setText("중복");
        s.button("현장등록")->click();
        QCOMPARE(f.prompter.last().text, QStringLiteral("기존 데이타가 있읍니다!"));

        // Modifying site 000 keeps the columns the panel does not show; its empty unit becomes '1'.
        f.prompter.clear();
        // Row 0 is site 000. Selecting it loads its hidden values again, which the new site had
        // replaced.
        s.selectSiteRow(0);
        s.box("현장명")->setText("통합현장");
        f.prompter.yes();
        s.button("현장수정")->click();
        QCOMPARE(f.prompter.shown().first().title, QStringLiteral("삭제 확인"));
        // The staff member stays 020: a modification keeps the site's own, while a new site takes
        // the client's.
        QCOMPARE(f.salesValue("select d16_cname, d17_jogun, d31_priper, d16_time, d16_kiro, d16_여신액, d16_급지, d16_billremk, d15_code "
                              "from tovr165 where d16_code = '000'"),
                 QStringLiteral("통합현장|1|12.5|40|12.25|777|3|청구|020"));

        // With 수동번호부여 a move through the list leaves the typed code and name.
        s.check("현장자동번호부여")->click();
        // The caption follows the state of the check box. In manual numbering the code and name
        // boxes belong to the user.
        QCOMPARE(s.check("현장자동번호부여")->text(), QStringLiteral("수동번호부여"));
        s.box("현장코드")->setText("777");
        s.box("현장명")->setText("입력중");
        s.selectSiteRow(1);
        QCOMPARE(s.box("현장코드")->text() + s.box("현장명")->text(), QStringLiteral("777입력중"));
        // Only code and name are held back; the other boxes still follow the selected site.
        QCOMPARE(s.box("현장연락처1")->text(), QStringLiteral("02-123-4567"));
        // Back to automatic numbering. The row is then selected again so that its own code and
        // name replace the text typed above; the deletion needs them.
        s.check("현장자동번호부여")->click();
        s.selectSiteRow(1);

        // Deletion asks with the client and site codes.
        f.prompter.clear();
        s.selectSiteRow(1);
        f.prompter.yes();
        s.button("현장삭제")->click();
        QCOMPARE(f.prompter.last().title, QStringLiteral("수정 확인"));
        QCOMPARE(f.prompter.last().text, QStringLiteral("A001:001를 삭제 합니까?"));
        // Only the selected site is removed; the collective site 000 of the same client remains.
        QCOMPARE(f.salesRows("select d16_code from tovr165 where d11_code = 'A001'"), QStringList{"000"});
    }
    void registersOpenThroughTheModalRunner_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("screen");  // object name of the window the runner gets
        // Each key must lead to its own window, which is recognised by its object name.
        QTest::newRow("clients and sites") << keys::siteRegister << "현장기초";
        QTest::newRow("products") << keys::productRegister << "규격";
        QTest::newRow("vehicles and staff") << keys::carRegister << "car";
    }
    void registersOpenThroughTheModalRunner()
    {
        QFETCH(QString, key);
        QFETCH(QString, screen);
        RegisterFixture f;
        // The registry can open a screen only under a key that was entered before, so both groups
        // are registered first.
        registerRegisterScreens(f.ctx->screens);
        registerVehicleScreens(f.ctx->screens);
        QString opened;
        // Takes the place of running the window: it receives the finished screen, notes its object
        // name and returns 0 at once, so nothing waits for a user.
        f.modals.on(key, [&](QObject& w) {
            opened = w.objectName();
            return 0;
        });
        QVERIFY(f.ctx->screens.open(key, *f.ctx));
        // Exactly one modal run, under the same key that was asked for.
        QCOMPARE(f.modals.ran(), QStringList{key});
        QCOMPARE(opened, screen);
    }
};

QTEST_MAIN(ClientTests)
#include "tst_clients.moc"
