/*
 * Checks what initialize() puts into a ProgramState for each edition, and how DateOrText converts
 * between a date and its text. Each data row gives an edition, a profile, a date and a map of
 * expected fields; initialValues() fills a new state from the first three and lets
 * statecheck::mismatch() compare it with the map. The date is an argument, so the results don't
 * depend on the day of the run. The other two tests cover a second initialize() on a used state
 * and the conversions of DateOrText.
 */
#include "StateCheck.h"

#include <QtTest>

// Makes Edition a metatype, which the "edition" data column and its QFETCH rely on.
Q_DECLARE_METATYPE(Edition)

namespace {
// Both ends are included: numbers(0, 9) gives the ten strings "0" to "9". With from above to the
// list is empty.
QStringList numbers(int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i) l << QString::number(i);
    return l;
}
}  // namespace

class StateTests : public QObject {
    Q_OBJECT
private slots:
    // QtTest pairs this slot with initialValues() by its name and runs that test once per row.
    void initialValues_data();
    void initialValues();
    void initializeClearsEarlierState();
    void dateOrText();
};

void StateTests::initialValues_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<int>("profile");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QVariantMap>("expected");

    const QDate feb15(2026, 2, 15);
    // In this edition s_date and e_date are texts such as "2026.02.15", while start_date1 and
    // end_date1 are dates. lcymd is the day as yyMMdd, 260215, and returns inside lcyjfname.
    QTest::newRow("ribbon profile 1")
        << Edition::Ribbon << 1 << feb15
        << QVariantMap{{"V_법인코드", "179"}, {"_법인코드", "179"}, {"V_공장코드", "001"}, {"company2", 1},
                       {"company_jong", 1}, {"jepum_jong", 1}, {"tform7", "  (주)Tarnel환경산업  "},
                       {"tform9", "   (주)Tarnel환경산업  "}, {"tform10", "  (주)Tarnel환경산업  "},
                       {"work", 1}, {"work_flag", ""}, {"조회용", "N"}, {"lpt", 1}, {"hogi", "1"},
                       {"yydate", "2026.02.15"}, {"v_date", feb15}, {"m_month", 2}, {"lcymd", "260215"},
                       {"lcyjfname", "imsi\\TE260215.dat"}, {"lcsjfname", ""},
                       {"s_date", "2026.02.15"}, {"e_date", "2026.02.15"},
                       {"start_date1", feb15}, {"end_date1", feb15},
                       {"v_exp", 15}, {"v_form_ht", 950}, {"v_form_wt", 1480}, {"vthisform_top", 40},
                       {"vthisform_left", 300}, {"vleft", 0}, {"vtop", 0},
                       {"no_recno", 1}, {"now_recno", 1}, {"now_recno1", 1}, {"now_recno2", 1},
                       {"NOW_RECNO_거", 1}, {"car_recno", 1}, {"V_KS구분", 0}, {"amsx", numbers(1, 10)},
                       {"sj1_prt", statecheck::flags(13)}, {"sj2_prt", statecheck::flags(13)}, {"송장1", QStringList(20, QString())},
                       {"통신_FLAG1", true}, {"in_data2", " "}, {"binsong", 0}, {"isediting", false},
                       {"구분", 2}, {"c_code", 1}, {"MG_수의", "6"}, {"MG_개인", "4"}, {"MG_관리", "2"},
                       {"민수_SONGCHK", "SUBSTRING(scode, 1, 1) IN ('1', '4')"},
                       {"민수_YONGCHK", "SUBSTRING(d11_code, 1, 1) IN ('1', '4')"},
                       {"rec_chk", 1}, {"_carchk", false}, {"inbuffercount", 0}, {"ssday", QDate(2015, 1, 1)},
                       {"ddate", QDate()}, {"sha_d", ""}};

    // The profile changes the company codes and the title texts; V_공장코드, company2 and work are the
    // same as for profile 1.
    QTest::newRow("ribbon profile 2")
        << Edition::Ribbon << 2 << feb15
        << QVariantMap{{"V_법인코드", "010"}, {"_법인코드", "010"}, {"V_공장코드", "001"}, {"company2", 1},
                       {"tform7", "  (주) Mirvol 아스콘 "}, {"tform9", "   (주) Mirvol 아스콘  "},
                       {"tform10", "  (주) Mirvol 아스콘 "}, {"work", 1}};

    // Here s_date and e_date are expected as dates, not texts, and both file names built from
    // lcymd end in .DBF. v_date stays a null date although ddate and o_date are set to today.
    QTest::newRow("status")
        << Edition::Status << 1 << feb15
        << QVariantMap{{"V_법인코드", "105"}, {"_법인코드", "105"}, {"V_공장코드", "001"}, {"company2", 0},
                       {"company_jong", 1}, {"jepum_jong", 1}, {"tform7", "  (주) Pellan 아스콘 "},
                       {"tform9", "   (주) Pellan 아스콘  "}, {"tform10", "  (주) Pellan 아스콘 "},
                       {"work", 0}, {"송장인쇄", 1}, {"connck", 1}, {"ssday", QDate(2015, 1, 1)}, {"prt_chk", 1},
                       {"yydate", "2026.02.15"}, {"s_date", QDate(2026, 2, 15)}, {"e_date", QDate(2026, 2, 15)},
                       {"start_date1", feb15}, {"ddate", feb15}, {"o_date", feb15}, {"m_month", 2},
                       {"lcymd", "260215"}, {"lcyjfname", "YE260215.DBF"}, {"lcsjfname", "SO260215.DBF"},
                       {"path_madbf", "MADBF\\"}, {"path_data", "SUPER\\DATA\\"}, {"panno", "1"},
                       {"amsx", numbers(0, 9)}, {"sj1_prt", statecheck::flags(6)}, {"pbsangsan", false},
                       {"MG_수의", "3"}, {"MG_관리", "2"}, {"v_form_ht", 0}, {"lpt", 0}, {"조회용", ""},
                       {"v_date", QDate()}};

    // s_date and e_date span the whole month of today, 1 to 28 February for the 15th, while
    // start_date1 stays on the day itself.
    QTest::newRow("ready-mix")
        << Edition::ReadyMix << 1 << feb15
        << QVariantMap{{"V_법인코드", "001"}, {"_법인코드", "001"}, {"V_공장코드", "001"}, {"company_jong", 1},
                       {"jepum_jong", 1}, {"tform7", "   (주) Teskar "}, {"tform9", "   (주) Teskar  "},
                       {"tform10", "  (주) Teskar  "}, {"work", 0}, {"mmsx", "1"}, {"amsx", numbers(1, 20)},
                       {"ip_pos", 1}, {"ip_pos2", 1}, {"sj1_prt", statecheck::flags(13)}, {"송장1", QStringList(13, QString())},
                       {"통신_FLAG1", true}, {"yydate", "2026.02.15"}, {"start_date1", feb15},
                       {"s_date", QDate(2026, 2, 1)}, {"e_date", QDate(2026, 2, 28)}, {"rec_chk", 1},
                       {"MG_수의", "4"}, {"MG_개인", "3"}, {"MG_장기", "2"}, {"MG_관리", ""},
                       {"민수_SONGCHK", "SUBSTRING(LTRIM(RTRIM(scode)), 1, 1) IN ('1', '3')"},
                       {"민수_YONGCHK", ""}, {"work_flag", ""}, {"v_exp", 0}, {"ssday", QDate(2015, 1, 1)}};

    // The end of the month must follow the calendar: 2024 is a leap year, so e_date is the 29th.
    QTest::newRow("ready-mix leap February")
        << Edition::ReadyMix << 1 << QDate(2024, 2, 15)
        << QVariantMap{{"s_date", QDate(2024, 2, 1)}, {"e_date", QDate(2024, 2, 29)}, {"yydate", "2024.02.15"}};
    // Today is already the last day of the year, so e_date must not run over into January.
    QTest::newRow("ready-mix December")
        << Edition::ReadyMix << 1 << QDate(2025, 12, 31)
        << QVariantMap{{"s_date", QDate(2025, 12, 1)}, {"e_date", QDate(2025, 12, 31)}};
}

void StateTests::initialValues()
{
    QFETCH(Edition, edition);
    QFETCH(int, profile);
    QFETCH(QDate, today);
    QFETCH(QVariantMap, expected);
    ProgramState s;
    initialize(s, edition, today, profile);
    // An empty text means that every compared field matched; otherwise the text becomes the
    // failure message.
    const QString bad = statecheck::mismatch(s, expected);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
}

void StateTests::initializeClearsEarlierState()
{
    ProgramState s;
    initialize(s, Edition::Ribbon, QDate(2026, 2, 15), 1);
    s.def_dir = QStringLiteral("X\\");
    s.com1_use = QStringLiteral("1");
    // The same object is filled again for another edition, so the two fields set by hand must be
    // emptied. Both editions give amsx ten entries, so a size of 10 also proves the list was
    // replaced; appending would make 20.
    initialize(s, Edition::Status, QDate(2026, 2, 15), 1);
    QCOMPARE(s.def_dir, QString());
    QCOMPARE(s.com1_use, QString());
    QCOMPARE(s.amsx.size(), 10);
    QCOMPARE(s.company2, 0);
}

void StateTests::dateOrText()
{
    DateOrText text = DateOrText::ofText(QStringLiteral("2026.03.04"));
    QCOMPARE(text.date(), QDate(2026, 3, 4));
    // A value that holds text stays text when a date is assigned; the date is written into it as
    // yyyy.MM.dd.
    text.assign(QDate(2026, 5, 6));
    QVERIFY(text.isText());
    QCOMPARE(text.text(), QStringLiteral("2026.05.06"));

    DateOrText date = DateOrText::ofDate(QDate(2026, 3, 4));
    QCOMPARE(date.text(), QStringLiteral("2026.03.04"));
    // Text that is no date gives a null date, which callers have to check for.
    QVERIFY(DateOrText::ofText(QStringLiteral("garbage")).date().isNull());
    QVERIFY(DateOrText().isEmpty());
    QVERIFY(DateOrText().date().isNull());
}

// Runs without a GUI application, so no display is needed. The moc include has to follow because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(StateTests)
#include "tst_state.moc"
