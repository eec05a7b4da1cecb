// What the register stores refuse (values their columns cannot hold) and what
// they report when a change finds nothing to change.
#include "RegisterFixture.h"

#include "masterdata/ClientRegister.h"
#include "masterdata/CarNumber.h"
#include "masterdata/FieldCheck.h"
#include "masterdata/FieldMask.h"
#include "masterdata/PlanEntryPickers.h"
#include "masterdata/ProductRegister.h"
#include "masterdata/StaffRegister.h"
#include "masterdata/VehicleRegister.h"

using namespace masterdata;

// Calls the stores and the typing rules directly, with no screen in between. A store test gives
// one value that does not fit, expects a refusal with its exact message, and then counts the rows
// to show that nothing was written. The later tests also follow accepted values into the tables to
// check the form they are stored in.
class StoreRuleTests : public QObject {
    Q_OBJECT
private slots:
    void columnRules_data()
    {
        QTest::addColumn<ColumnRule>("rule");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");  // a part of the message; empty: accepted
        // Six whole digits, no decimals and no negative values; the temperature rule below takes
        // three digits and allows a minus.
        const ColumnRule price = ColumnRule::number(6);
        const ColumnRule temperature = ColumnRule::number(3, 0, true);
        // The 8 counts all digits and the 2 those after the point, which leaves six before it:
        // 123456.25 fits and 1234567 does not.
        const ColumnRule quantity = ColumnRule::number(8, 2);
        QTest::newRow("price") << price << "12,500" << "";
        QTest::newRow("price at its top") << price << "999999" << "";
        QTest::newRow("price one digit over") << price << "1000000" << "정수 6자리";
        QTest::newRow("price letters") << price << "abc" << "숫자를 입력";
        QTest::newRow("price half a number") << price << "12ab" << "숫자를 입력";
        QTest::newRow("price negative") << price << "-5" << "음수";
        // The value decides, not the sign: minus zero is zero and passes. In the same way 10.00
        // has no real decimals and passes where 10.5 is refused.
        QTest::newRow("price minus zero") << price << "-0" << "";
        QTest::newRow("price with decimals") << price << "10.5" << "소수는";
        QTest::newRow("price with zero decimals") << price << "10.00" << "";
        // An empty number is accepted here; a rule limits what is typed and does not make a box
        // mandatory.
        QTest::newRow("empty number") << price << "  " << "";
        QTest::newRow("temperature negative") << temperature << "-12" << "";
        QTest::newRow("temperature too wide") << temperature << "99999999999" << "정수 3자리";
        // Five characters but a value of three digits: leading zeros do not count towards the
        // width.
        QTest::newRow("leading zeros") << temperature << "00160" << "";
        QTest::newRow("a point alone") << quantity << "." << "숫자를 입력";
        QTest::newRow("quantity two places") << quantity << "123456.25" << "";
        QTest::newRow("quantity three places") << quantity << "1.255" << "소수 2자리";
        QTest::newRow("quantity seven digits") << quantity << "1234567" << "정수 6자리";
        // Width is counted in bytes, two for a Hangul, so 가나 fills four and one more letter is too
        // much. Blanks around the text are not counted.
        QTest::newRow("text in bytes") << ColumnRule::text(4) << "가나" << "";
        QTest::newRow("text one byte over") << ColumnRule::text(4) << "가나a" << "4바이트";
        QTest::newRow("text blanks around") << ColumnRule::text(4) << "  가나  " << "";
        // A width of 0 means no limit.
        QTest::newRow("text of any width") << ColumnRule::text(0) << QString(300, u'가') << "";
        // Control characters would reach the printers; a lone surrogate is no character.
        QTest::newRow("NUL") << ColumnRule::text(20) << QString("한국") + QChar(0) + "건설" << "제어 문자";
        QTest::newRow("line feed") << ColumnRule::text(20) << "한국\n건설" << "제어 문자";
        QTest::newRow("escape") << ColumnRule::text(20) << "\x1bW1한국" << "제어 문자";
        // Blanks at the ends are ignored but a tab there is refused, so control characters have to
        // be looked for before the text is trimmed.
        QTest::newRow("tab at the end") << ColumnRule::text(20) << "한국\t" << "제어 문자";
        QTest::newRow("lone high surrogate") << ColumnRule::text(20) << QString("가") + QChar(0xD83D) + "나" << "제어 문자";
        QTest::newRow("lone low surrogate") << ColumnRule::text(20) << QString(QChar(0xDE00)) + "나" << "제어 문자";
        // These four UTF-8 bytes become two surrogates in a QString. Together they form one
        // character and pass, unlike the single halves above.
        QTest::newRow("a whole pair") << ColumnRule::text(20) << QString::fromUtf8("가\xF0\x9F\x98\x80") << "";
    }
    void columnRules()
    {
        QFETCH(ColumnRule, rule);
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        const QString got = columnProblem(rule, typed, "칸");
        // The message must begin with the label handed in, so the operator can see which box is
        // meant.
        if (problem.isEmpty()) QVERIFY2(got.isEmpty(), qPrintable(got));
        else QVERIFY2(got.startsWith("칸") && got.contains(problem), qPrintable(got));
    }

    // The digit forms while typing: the text shown, where the caret goes, what is refused.
    void digitTyping_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("refused");
        // The forms travel through the data table as int and are cast back to DigitForm in the
        // test.
        const int business = int(DigitForm::BusinessNumber), phone = int(DigitForm::Phone), post = int(DigitForm::Postcode);
        // The layout is three, two and five digits. The fourth digit brings in the hyphen, and the
        // caret moves from 4 to 5 to stay behind the digit just typed.
        QTest::newRow("business, fourth digit passes the hyphen") << business << "1234" << 4 << "123-4" << 5 << false;
        QTest::newRow("business, hyphen typed at its place") << business << "123-" << 4 << "123-" << 4 << false;
        QTest::newRow("business, second hyphen passed over") << business << "123--" << 5 << "123-" << 4 << false;
        QTest::newRow("business, hyphen too early") << business << "12-" << 3 << "12" << 2 << false;
        // Digits after the caret are regrouped, but the new hyphen lies behind it, so the caret
        // stays at 2.
        QTest::newRow("business, digit in the middle") << business << "123-4567" << 2 << "123-45-67" << 2 << false;
        QTest::newRow("business, eleventh digit") << business << "123-45-678901" << 13 << "" << 0 << true;
        QTest::newRow("business, letter") << business << "12a" << 3 << "" << 0 << true;
        // A phone number gets no hyphens while it is typed; finishDigits adds them when the box is
        // left. Typing only refuses what cannot become a number, such as a double hyphen or a
        // twelfth digit.
        QTest::newRow("phone, digits stay as typed") << phone << "0101234" << 7 << "0101234" << 7 << false;
        QTest::newRow("phone, Seoul group") << phone << "02-12" << 5 << "02-12" << 5 << false;
        QTest::newRow("phone, double hyphen") << phone << "02--" << 4 << "" << 0 << true;
        QTest::newRow("phone, leading hyphen") << phone << "-02" << 1 << "" << 0 << true;
        QTest::newRow("phone, group of five") << phone << "010-12345" << 9 << "" << 0 << true;
        QTest::newRow("phone, twelfth digit") << phone << "010123456789" << 12 << "" << 0 << true;
        QTest::newRow("postcode, blank dropped") << post << "04 5" << 4 << "045" << 3 << false;
        QTest::newRow("postcode, 2-group") << post << "12-3" << 4 << "" << 0 << true;
    }
    void digitTyping()
    {
        QFETCH(int, form);
        QFETCH(QString, typed);
        QFETCH(int, cursor);
        QFETCH(QString, shown);
        QFETCH(int, caret);
        QFETCH(bool, refused);
        const DigitTyping t = typeDigits(DigitForm(form), typed, cursor);
        QCOMPARE(!t.refusal.isEmpty(), refused);
        // Where typing is refused, the text and caret in the data row are fillers and are not
        // compared.
        if (refused) return;
        QCOMPARE(t.text, shown);
        QCOMPARE(t.cursor, caret);
    }

    // A box typed into is laid out when left; text no layout takes stays as it is.
    void digitFinishing_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const int resident = int(DigitForm::ResidentNumber), phone = int(DigitForm::Phone), post = int(DigitForm::Postcode);
        QTest::newRow("resident, digits") << resident << "8001011234567" << "800101-1234567";
        // Too few digits for the layout, so the text is left as typed and not regrouped.
        QTest::newRow("resident, short") << resident << "800101-12" << "800101-12";
        QTest::newRow("phone, trailing hyphen") << phone << "031-123-4567-" << "031-123-4567";
        // The typed hyphens are dropped and the ten digits grouped anew: 0311-23-4567 becomes
        // 0311234567 and then 031-123-4567.
        QTest::newRow("phone, hyphens a layout lacks") << phone << "0311-23-4567" << "031-123-4567";
        QTest::newRow("phone, seven digits") << phone << "1234567" << "1234567";
        // With no digit at all the result is empty, so a stray hyphen is not stored.
        QTest::newRow("phone, nothing") << phone << " - " << "";
        QTest::newRow("postcode, five") << post << "04524" << "04524";
        QTest::newRow("postcode, six") << post << "123456" << "123-456";
        QTest::newRow("postcode, four") << post << "1234" << "1234";
    }
    void digitFinishing()
    {
        QFETCH(int, form);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(finishDigits(DigitForm(form), typed), stored);
    }

    // A product the columns cannot hold is refused whole, with the message, and
    // nothing is stored.
    void productValuesThatDoNotFit_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("price letters") << "D14_GOAN1" << "abc" << "관수단가에 숫자를 입력 하세요!";
        QTest::newRow("price negative") << "D14_MINSU1" << "-5" << "민수단가에 음수는 입력할 수 없습니다!";
        QTest::newRow("lowest temperature") << "MINONDO1" << "99999999999" << "최저온도값은(는) 정수 3자리까지 입력 하세요!";
        // Fourteen Hangul make 28 bytes, eight more than the column holds.
        QTest::newRow("name over 20 bytes") << "d14_name" << "아스팔트콘크리트표층용혼합물" << "규격명은(는) 20바이트(한글 10자)까지 입력 하세요!";
        QTest::newRow("code over 4") << "d14_code" << "00123" << "규격코드은(는) 4바이트(한글 2자)까지 입력 하세요!";
    }
    void productValuesThatDoNotFit()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        RegisterFixture f;
        // A product that would be accepted as it stands, so the one column replaced below is the
        // sole reason for a refusal.
        ProductValues v{{"d14_code", "0001"}, {"d14_name", "밀입도13"}, {"D14_GOAN1", "50,000"}};
        v[column] = typed;
        QVERIFY(!registerProduct(*f.ctx, v, nullptr));
        QCOMPARE(f.prompter.texts(), QStringList{problem});
        QCOMPARE(f.salesValue("select count(*) from tovr140"), QString("0"));

        // The second half needs a stored product to modify, and the messages are cleared because
        // the comparison takes the whole list.
        addClientFreeProduct(f);
        f.prompter.clear();
        // The code must name the stored product 0002, except where the code itself is the value
        // under test and has to stay too long.
        v["d14_code"] = column == u"d14_code" ? typed : QStringLiteral("0002");
        QVERIFY(!modifyProduct(*f.ctx, v));  // refused before the question
        QCOMPARE(f.prompter.texts(), QStringList{problem});
    }

    void productStoredWhenItFits()
    {
        RegisterFixture f;
        // Shows the stored forms: 50,000 loses its comma, 12.5 is filled up to 12.50, and the
        // temperature may be negative where a price may not.
        const ProductValues v{{"d14_code", "0001"}, {"d14_name", "밀입도13"}, {"D14_GOAN1", "50,000"},
                              {"MINONDO1", "-5"}, {"g1", "12.5"}};
        QVERIFY(registerProduct(*f.ctx, v, nullptr));
        QCOMPARE(f.salesRows("select d14_code, d14_name, D14_GOAN1, MINONDO1, g1 from tovr140"),
                 QStringList{"0001|밀입도13|50000|-5|12.50"});
    }

    // A client name keeps its first 30 characters, whatever their bytes, in the row and
    // in the cascade; a site name longer than its column is refused, not cut.
    void clientNameCutSiteNameRefused()
    {
        RegisterFixture f;
        f.prompter.yes();
        ClientValues c;
        c.code = "A001";
        c.cname = QString(25, u'가') + QStringLiteral("abcdefghijklmno");  // 40 characters, 65 bytes
        // The cut is by characters: 25 Hangul and abcde, which is 55 bytes.
        const QString first30 = c.cname.left(30);
        QVERIFY(registerClient(*f.ctx, c, nullptr));
        QCOMPARE(f.salesValue("select d11_cname from tovr110 where d11_code = 'A001'"), first30);
        // A plan row that carries the client's code with an outdated name. Changing the client has
        // to overwrite it, which is how the cascade becomes visible.
        QCOMPARE(f.shipment("insert into yejung (date, code, hon, scode, saho) values ('2026.12.01', 1, 1, 'A001', 'old')"), 1);
        // The addition lies behind character 40, so the first 30 stay the same and both tables
        // must end up with them.
        c.cname += QStringLiteral("더길게");
        f.prompter.yes();
        QVERIFY(modifyClient(*f.ctx, c));
        QCOMPARE(f.salesValue("select d11_cname from tovr110 where d11_code = 'A001'"), first30);
        QCOMPARE(f.shipmentRows("select saho from yejung where scode = 'A001'"), QStringList{first30});
        SiteValues s;
        s.clientCode = "A001";
        s.siteCode = "001";
        // One character over the limit of 60, which for site names is counted in characters and
        // not in bytes.
        s.siteName = QString(61, u'현');
        QVERIFY(!registerSite(*f.ctx, s, "가나건설", nullptr));
        QCOMPARE(f.prompter.texts().last(), QStringLiteral("현장명은(는) 60자까지 입력 하세요!"));
    }

    // The operator's % and _ are letters of the name, not wildcards.
    void planEntryPickEscapesTheTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("listed");
        // As a wildcard, % would also let 50% find 5000건설 and give two rows; _ would let A_B find
        // AxB상사. Plain 50 rightly lists both clients whose names begin with it.
        QTest::newRow("percent") << "50%" << 1;
        QTest::newRow("underscore") << "A_B" << 1;
        QTest::newRow("plain") << "50" << 2;
    }
    void planEntryPickEscapesTheTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(int, listed);
        RegisterFixture f;
        addClient(f, "C001", "50%할인건설");
        addClient(f, "C002", "5000건설");
        addClient(f, "C003", "A_B상사");
        addClient(f, "C004", "AxB상사");
        출하예정입력(*f.ctx, "ger", typed, {});
        QCOMPARE(f.ctx->data().area("im_ger")->visibleCount(), listed);
    }

    // Staff: an empty code or one wider than its three positions is refused.
    void staffCodeRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "" << "담당자코드를 입력 하세요!";
        QTest::newRow("blanks") << "   " << "담당자코드를 입력 하세요!";
        QTest::newRow("four positions") << "0011" << "담당자코드은(는) 3바이트(한글 1자)까지 입력 하세요!";
    }
    void staffCodeRefused()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        RegisterFixture f;
        // Insert and update share the check, so the same text is expected twice, once for each
        // call.
        QCOMPARE(insertStaff(*f.ctx, code, "김영업", {}), StoreResult::Refused);
        QCOMPARE(updateStaff(*f.ctx, code, "김영업", {}), StoreResult::Refused);
        QCOMPARE(f.prompter.texts(), (QStringList{text, text}));
        QCOMPARE(f.salesValue("select count(*) from tovr150"), QString("0"));
    }

    // Vehicles: a code or driver name the columns cannot hold is refused; an edit
    // that addresses no stored pair changes nothing and says so to its caller.
    void vehicleStores()
    {
        RegisterFixture f;
        // Four refusals in a row, each for one value: a code of five characters, a name of 12
        // bytes, an empty weight that is no number, and a negative one. The messages are compared
        // in this order.
        QCOMPARE(insertCar(*f.ctx, carEntry("12345", "홍길동", "10", {}, {}, "0").columns()), StoreResult::Refused);
        QCOMPARE(insertCar(*f.ctx, carEntry("12", "가나다라마바", "10", {}, {}, "0").columns()), StoreResult::Refused);
        QCOMPARE(insertCar(*f.ctx, carEntry("12", "홍길동", "abc", {}, {}, "0")), StoreResult::Refused);
        QCOMPARE(editCarPair(*f.ctx, carEntry("12", "홍길동", "-5", {}, {}, "0")), StoreResult::Refused);
        QCOMPARE(f.prompter.texts(), (QStringList{"차량코드는 4자리까지 입력 하세요!",
                                                  "기사명은(는) 10바이트(한글 5자)까지 입력 하세요!",
                                                  "공차에 숫자를 입력 하세요!", "공차에 음수는 입력할 수 없습니다!"}));
        QCOMPARE(f.shipmentRows("select count(*) from car").value(0), QString("0"));
        QCOMPARE(insertCar(*f.ctx, carEntry("12", "홍길동", "10", {}, {}, "0").columns()), StoreResult::Done);
        // 12 and 0012 count as the same vehicle code, so with the same driver this is a duplicate
        // although the text differs.
        QCOMPARE(insertCar(*f.ctx, carEntry("0012", "홍길동", "10", {}, {}, "0").columns()), StoreResult::Duplicate);
        // Plain SQL goes around the store's duplicate check and adds a second row for the same
        // pair, spelled 0012.
        QCOMPARE(f.shipment("insert into car (cno, name, bincar) values ('0012', '홍길동', 10)"), 1);
        // Code and driver name together address a row. Code 12 exists, but not with this driver,
        // so nothing is changed.
        QCOMPARE(editCarPair(*f.ctx, carEntry("12", "김철수", "20", {}, {}, "0")), StoreResult::NothingFound);
        QCOMPARE(editCarPair(*f.ctx, carEntry("12", "홍길동", "20", {}, {}, "0")), StoreResult::Done);
        // The edit reached the row stored as 12 and left 0012 at its old weight. Codes padded with
        // blanks sort before those padded with zeros.
        QCOMPARE(f.shipmentRows("select cno, name, bincar = 20 from car order by cno"),
                 (QStringList{"12|홍길동|1", "0012|홍길동|0"}));
        // The dialog's cell edit stores the one form.
        QVariant stored;
        // Codes are stored right-aligned in four positions, so 7 becomes three blanks and a 7. The
        // caller gets that form back through stored and has to use it to address the row next
        // time.
        QCOMPARE(storeCarCell(*f.ctx, "  12", "홍길동", "cno", "7", &stored), StoreResult::Done);
        QCOMPARE(stored.toString(), QString("   7"));
        QCOMPARE(storeCarCell(*f.ctx, "   7", "홍길동", "bincar", "abc"), StoreResult::Refused);
        // With false as the last argument the blanks in front are kept, so the padding itself can
        // be compared.
        QCOMPARE(f.rows(f.ctx->state.nhnd1, "select cno from car order by cno", {}, false), (QStringList{"   7", "0012"}));
    }

private:
    static void addClientFreeProduct(RegisterFixture& f)
    {
        QCOMPARE(f.sales("insert into tovr140 (d14_code, d14_name) values ('0002', '기존')"), 1);
    }
};

// Creates a QCoreApplication only. A test that builds a widget cannot be added here, because Qt
// aborts when a QWidget is made without a QApplication.
QTEST_GUILESS_MAIN(StoreRuleTests)
#include "tst_storerules.moc"
