/*
 * Exercises the numbering, storing, modifying and listing of clients and their sites against test
 * databases. Each test builds its own RegisterFixture, so no data row sees what another one
 * stored. Rows are seeded first through addClient, addSite or raw SQL, then the prompter gets its
 * answer where a question is expected, and only then is the function called. The checks cover the
 * return value or the prompts shown, and where something could be written they also read the
 * tables back.
 */
#include "RegisterFixture.h"

#include "masterdata/ClientRegister.h"

using namespace masterdata;
using prompt::Answer;

class ClientStoreTests : public QObject {
    Q_OBJECT
private slots:
    // With numbering on, the box is trimmed and upper-cased and its first character selects the
    // codes to count: "A123" looks at A003 and A007 only and gives A008. Stored codes are matched
    // by exact case, so "b050" does not count for "B". With numbering off the typed code is only
    // trimmed, and "x12" stays lower case.
    void clientNumbering_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("expected");
        QTest::newRow("letter typed in lower case") << QStringList{"A007", "B001", "B002"} << "b" << true << "B003";
        QTest::newRow("no code with the prefix") << QStringList{"A007"} << " b" << true << "B001";
        QTest::newRow("prefix A") << QStringList{"A007", "A003", "B009"} << "A123" << true << "A008";
        // The highest code is taken in text order, so B003 wins over A007; its number 3 gives 004,
        // and no letter is put in front.
        QTest::newRow("blank box: highest of all") << QStringList{"A007", "B003"} << "" << true << "004";
        // What follows the prefix counts as 123, so the result is the prefix 1 and then 124,
        // shorter than the stored code.
        QTest::newRow("old six-character code") << QStringList{"100123"} << "1" << true << "1124";
        QTest::newRow("empty table") << QStringList{} << "" << true << "001";
        QTest::newRow("other first letters not counted") << QStringList{"B001", "C900", "b050", "AZ99"} << "b" << true << "B002";
        QTest::newRow("manual keeps the typed code") << QStringList{"A007"} << "  x12 " << false << "x12";
    }

    void clientNumbering()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, box);
        QFETCH(bool, automatic);
        QFETCH(QString, expected);
        RegisterFixture f;
        for (const QString& c : codes) addClient(f, c, "이름" + c);
        QCOMPARE(nextClientCode(*f.ctx, box, automatic), expected);
    }

    // The next code is the highest site number of the client plus one, padded to three digits.
    // Gaps are not filled: 000, 003 and 007 give 008. No sites and the lone site 000 both lead to
    // 001.
    void siteNumbering_data()
    {
        QTest::addColumn<QStringList>("sites");
        QTest::addColumn<QString>("expected");
        QTest::newRow("000 to 004") << QStringList{"000", "001", "002", "003", "004"} << "005";
        QTest::newRow("only the automatic site") << QStringList{"000"} << "001";
        QTest::newRow("no sites") << QStringList{} << "001";
        QTest::newRow("gaps use the highest") << QStringList{"000", "007", "003"} << "008";
    }

    void siteNumbering()
    {
        QFETCH(QStringList, sites);
        QFETCH(QString, expected);
        RegisterFixture f;
        addClient(f, "A001", "가나건설");
        addClient(f, "B001", "다라건설");
        // Site 050 of another client must not count; if it did, every expected value here would
        // become 051.
        addSite(f, "B001", "050", "남의 현장");
        for (const QString& s : sites) addSite(f, "A001", s, "현장" + s);
        QCOMPARE(nextSiteCode(*f.ctx, "A001"), expected);
    }

    // The message column has three meanings: empty for a stored client, "-" for a question that
    // was not answered with yes, and any other text for the exact refusal expected.
    void registrationRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");  // empty: stored
        QTest::addColumn<int>("answer");
        QTest::newRow("empty code") << "  " << "새거래처" << "거래처코드를 입력 하세요!" << int(Answer::Yes);
        QTest::newRow("empty name") << "C001" << " " << "거래처명을 입력 하세요!" << int(Answer::Yes);
        QTest::newRow("existing code") << "A001" << "새거래처" << "기존 데이타가 있읍니다!" << int(Answer::Yes);
        QTest::newRow("existing code, other case of blanks") << " A001 " << "새거래처" << "기존 데이타가 있읍니다!" << int(Answer::Yes);
        // A00 is the start of the stored A001. It must be accepted, which shows that the duplicate
        // check compares whole codes.
        QTest::newRow("prefix of an existing code is a new code") << "A00" << "새거래처" << "" << int(Answer::Yes);
        QTest::newRow("question timed out") << "C001" << "새거래처" << "-" << int(Answer::TimedOut);
        QTest::newRow("answered no") << "C001" << "새거래처" << "-" << int(Answer::No);
        // The NUL is added as a QChar because a zero inside the literal would end the string there
        // and the rest of the name would be lost.
        QTest::newRow("NUL in the name") << "C001" << QString("새") + QChar(0) + "거래처"
                                         << "거래처 자료에 입력할 수 없는 문자(제어 문자)가 있습니다!" << int(Answer::Yes);
        QTest::newRow("escape in the name") << "C001" << "새\x1b거래처"
                                            << "거래처 자료에 입력할 수 없는 문자(제어 문자)가 있습니다!" << int(Answer::Yes);
    }

    void registrationRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, answer);
        RegisterFixture f;
        addClient(f, "A001", "가나건설");
        auto list = readClientList(*f.ctx, "d11_code");
        // The answer is queued before the call. For a refused input it stays unused, as the single
        // prompt checked below is the refusal and not the question.
        f.prompter.answer(Answer(answer));
        ClientValues v;
        v.code = code;
        v.cname = name;
        const bool stored = registerClient(*f.ctx, v, list.get());
        QCOMPARE(stored, message.isEmpty());
        // Both the stored and the declined cases must have got as far as the question, which is
        // the first prompt shown.
        if (message.isEmpty() || message == "-") {
            QCOMPARE(f.prompter.shown().first().title, QStringLiteral("입력 확인"));
        } else {
            QCOMPARE(f.prompter.shown().size(), 1);
            QCOMPARE(f.prompter.last().text, message);
            QCOMPARE(f.prompter.last().title, QString());
        }
        // The seeded client makes one row, so a count of 2 means the new one was written and 1
        // means nothing was.
        QCOMPARE(f.salesValue("select count(*) from tovr110"), stored ? QStringLiteral("2") : QStringLiteral("1"));
    }

    // Registering a client also inserts a site for it. When that second insert fails the call
    // returns false and reports the failure, yet the client row stays, so a false result does not
    // mean that nothing was stored.
    void failedAutomaticSiteKeepsTheClient()
    {
        RegisterFixture f;
        // The trigger makes each insert into the site table abort, while the client table stays
        // writable. The compare ends the test early if the trigger could not be created.
        QCOMPARE(f.sales("create trigger no_site before insert on tovr165 begin select raise(abort, 'locked'); end"), 1);
        f.prompter.yes();
        ClientValues v;
        v.code = "C001";
        v.cname = "새거래처";
        QVERIFY(!registerClient(*f.ctx, v, nullptr));
        QCOMPARE(f.prompter.last().text, QStringLiteral("입력 실패!"));
        QCOMPARE(f.salesValue("select d11_cname from tovr110"), QStringLiteral("새거래처"));
        QCOMPARE(f.salesValue("select count(*) from tovr165"), QStringLiteral("0"));
    }

    // Modifying a code that does not exist inserts the client, with 매출 as its d11_거래구분. Unlike
    // registerClient, this path adds no site row.
    void modificationOfNewCodeInsertsWithoutSite()
    {
        RegisterFixture f;
        f.prompter.yes();
        ClientValues v;
        v.code = "Z001";
        v.cname = "새로운";
        QVERIFY(modifyClient(*f.ctx, v));
        QCOMPARE(f.salesValue("select d11_cname, d11_거래구분 from tovr110 where d11_code = 'Z001'"), QStringLiteral("새로운|매출"));
        QCOMPARE(f.salesValue("select count(*) from tovr165"), QStringLiteral("0"));
    }

    // The client name is also held in the saho column of yejung, in the shipment database. When
    // the update of the client row fails, that copy must keep the old name too, or the two
    // databases would disagree.
    void failedModificationChangesNothing()
    {
        RegisterFixture f;
        addClient(f, "A001", "가나건설");
        f.shipment("insert into yejung (date, code, hon, scode, saho) values ('2026-12-26', 1, 0, 'A001', '가나건설')");
        QCOMPARE(f.sales("create trigger no_update before update on tovr110 begin select raise(abort, 'locked'); end"), 1);
        f.prompter.yes();
        ClientValues v;
        v.code = "A001";
        v.cname = "바뀐이름";
        QVERIFY(!modifyClient(*f.ctx, v));
        QCOMPARE(f.prompter.last().text, QStringLiteral("수정 실패!"));
        QCOMPARE(f.salesValue("select d11_cname from tovr110"), QStringLiteral("가나건설"));
        QCOMPARE(f.shipmentRows("select saho from yejung"), QStringList{"가나건설"});
    }

    void siteRefusals_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("clientName");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("no client") << "" << "가나" << "001" << "현장" << "거래처코드를 입력 하세요!";
        QTest::newRow("no client name") << "A001" << "" << "001" << "현장" << "거래처명을 입력 하세요!";
        QTest::newRow("no site code") << "A001" << "가나" << " " << "현장" << "현장코드를 입력 하세요!";
        QTest::newRow("no site name") << "A001" << "가나" << "001" << "" << "현장명을 입력 하세요!";
    }

    // Registering and modifying a site share the same input checks, so one set of values goes
    // through both and must give the same message twice, with no further prompt and no row
    // written. The client name is a separate argument, not part of SiteValues.
    void siteRefusals()
    {
        QFETCH(QString, client);
        QFETCH(QString, clientName);
        QFETCH(QString, site);
        QFETCH(QString, name);
        QFETCH(QString, message);
        RegisterFixture f;
        SiteValues v;
        v.clientCode = client;
        v.siteCode = site;
        v.siteName = name;
        QVERIFY(!registerSite(*f.ctx, v, clientName, nullptr));
        QVERIFY(!modifySite(*f.ctx, v, clientName));
        QCOMPARE(f.prompter.texts(), (QStringList{message, message}));
        QCOMPARE(f.salesValue("select count(*) from tovr165"), QStringLiteral("0"));
    }

    // An empty stored value gives "1" whatever was held before, and "1" and "4" are taken over. An
    // unlisted value such as "9" leaves the earlier "2" in place.
    void priceCutUnit_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("held");
        QTest::newRow("empty") << "" << "3" << "1";
        QTest::newRow("one") << "1" << "3" << "1";
        QTest::newRow("four") << "4" << "1" << "4";
        QTest::newRow("other value keeps") << "9" << "2" << "2";
    }

    void priceCutUnit()
    {
        QFETCH(QString, stored);
        QFETCH(QString, before);
        QFETCH(QString, held);
        QCOMPARE(heldPriceCutUnit(stored, before), held);
    }

    // Shipments of one client are summed per site: 10.5 and 4.25 become 14.75 under the later
    // date, 2026.12.02. Rows with chek 0 and 1 both count, and the shipment of B001 stays out
    // although it has the same site code.
    void shippedSites()
    {
        RegisterFixture f;
        QVariantList lube{"10.50", "4.25", "3.00"};
        f.shipment("insert into songjang (date, code, cono, scode, saho, hcode, hyun, bcode, bhap, lube, chek) values "
                   "('2026-12-01', 1, 1, 'A001', '가나', '001', '현장1', '0001', '밀입도13', 10.5, 0),"
                   "('2026-12-02', 2, 2, 'A001', '가나', '001', '현장1', '0001', '밀입도13', 4.25, 1),"
                   "('2026-11-30', 3, 3, 'A001', '가나', '002', '현장2', '0002', '개립도', 3, 0),"
                   "('2026-12-02', 4, 4, 'B001', '다라', '001', '남현장', '0002', '개립도', 9, 0)");
        f.prompter.answer(0);
        // The blanks around the code must be trimmed for the rows of A001 to be found.
        showShippedSites(*f.ctx, " A001 ");
        const auto& shown = f.prompter.last();
        QCOMPARE(shown.kind, QStringLiteral("pick"));
        QCOMPARE(shown.title, QStringLiteral(" > 거래처 자료  < "));
        QCOMPARE(shown.options, (QStringList{"2026.11.30|A001|가나|002|현장2|0002|개립도|3.00",
                                             "2026.12.02|A001|가나|001|현장1|0001|밀입도13|14.75"}));
        // A client without shipments gets a message in place of an empty list.
        showShippedSites(*f.ctx, "C001");
        QCOMPARE(f.prompter.last().text, QStringLiteral("해당 거래처 출하량이 없읍니다!"));
    }
};

// These tests need no widgets, since the prompter records the questions and lists, so a main
// without a GUI application is enough.
QTEST_GUILESS_MAIN(ClientStoreTests)
#include "tst_clientstore.moc"
