// Every shipped waybill layout printed once from a filled print buffer, with the
// program-wide values read through the state lookup, and read back from the PDF.
#include "PdfText.h"
#include "common/Cp949.h"
#include "common/ProgramState.h"
#include "platform/report/Report.h"
#include "shell/StateLookup.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// The print buffer's fields, with the product text at its full 95 positions and
// the unit-2 buffer's registration number.
tables::Structure buffer()
{
    using T = tables::FieldType;
    // Built by name and width in the order given; decimals stay 0 unless stated, as for nuge2,
    // lube and bincar with two.
    tables::Structure s;
    const auto add = [&s](const char* name, T type, int width, int decimals = 0) {
        s.append({QString::fromUtf8(name), type, width, decimals});
    };
    add("date", T::Date, 8);
    add("code", T::Numeric, 3);
    add("cono", T::Numeric, 4);
    for (const char* f : {"scode", "hcode"}) add(f, T::Character, 10);
    for (const char* f : {"saho", "hyun"}) add(f, T::Character, 40);
    add("bcode", T::Character, 5);
    // Holds the five padded parts that productText() joins, so a change to this width or to one of
    // the parts has to be made in both places.
    add("bhap", T::Character, 95);
    add("time", T::Character, 8);
    add("cno", T::Character, 4);
    add("name", T::Character, 10);
    add("nuge1", T::Numeric, 3);
    add("nuge2", T::Numeric, 7, 2);
    add("lube", T::Numeric, 6, 2);
    add("m_bhap", T::Character, 30);
    add("bincar", T::Numeric, 6, 2);
    add("temp", T::Numeric, 3);
    for (const char* f : {"mixold", "mixnew", "mixrecycle", "recycleqty", "s_ger", "remk"}) add(f, T::Character, 40);
    for (const char* f : {"chulman", "chkman", "honhwa", "gol", "simen", "s_tel", "h_tel", "carnum"}) add(f, T::Character, 20);
    for (const char* f : {"fly", "slag"}) add(f, T::Character, 10);
    add("prt", T::Numeric, 1);
    add("s_hyun", T::Character, 60);
    add("f_carno", T::Character, 4);
    return s;
}

// The parts take 20 + 5 + 35 + 30 + 5 = 95 positions, the width of bhap. A layout has to cut them
// out by position, so the padding matters as much as the words: 13 and mm lie 65 positions apart
// here, yet the asphalt layouts are expected to print them together as 13mm.
QString productText()
{
    return cp949::padRight(u"표층용 밀입도", 20) + cp949::padRight(u"13", 5) + cp949::padRight(u"AP-5", 35) +
           cp949::padRight(u"석회석분", 30) + cp949::padRight(u"mm", 5);
}

}  // namespace

class WaybillLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void printsFields_data();
    void printsFields();
};

void WaybillLayoutTest::printsFields_data()
{
    // Each row is named after its layout, so a failure tells which one broke. The expected lists
    // are built up from common, and a text added there is demanded of all the layouts below.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("expected");
    // Several texts are the stored values reshaped: cono 42 prints as 0042, the time 0905 as 09:05
    // and the date with dots. 출하일자 and 차량번호 are in neither the record nor the state, so they have
    // to come from the layout itself.
    const QStringList common{QStringLiteral("0042"), QStringLiteral("2026.12.26"), QStringLiteral("09:05"),
                             QStringLiteral("대한건설"), QStringLiteral("서울 외곽순환 도로"), QStringLiteral("7788"),
                             QStringLiteral("한국아스콘"), QStringLiteral("경기도 화성시"), QStringLiteral("출하일자"),
                             QStringLiteral("차량번호"), QStringLiteral("표층용 밀입도")};
    // 35.75 is stored nowhere; it is lube 25.50 plus bincar 10.25, so it shows that the layout
    // adds the two. The units, too, come from the layout, since the record holds bare numbers.
    const QStringList asphalt = common + QStringList{QStringLiteral("김운전"), QStringLiteral("AP-5"), QStringLiteral("석회석분"),
                                                     QStringLiteral("13mm"), QStringLiteral("25.50 톤"), QStringLiteral("10.25 톤"),
                                                     QStringLiteral("35.75 톤"), QStringLiteral("1,234.50 톤"),
                                                     QStringLiteral("165 ℃"), QStringLiteral("7 회"), QStringLiteral("6655")};
    // The first four come from the program state, though 30% is also in the record's recycleqty;
    // the last is the record's mixold.
    const QStringList recycled{QStringLiteral("순환골재 재생"), QStringLiteral("4.2"), QStringLiteral("1.3"),
                               QStringLiteral("30%"), QStringLiteral("구혼합물 문구")};
    for (const char* n : {"print\\SONG10", "print\\SONG30"}) QTest::newRow(n) << QString::fromUtf8(n) << asphalt;
    for (const char* n : {"print\\SONG11", "print\\SONG12", "print\\SONG31", "print\\SONG32"})
        QTest::newRow(n) << QString::fromUtf8(n) << asphalt + recycled;
    // The same lube and nuge2 values as for asphalt, expected here without a unit. The cement and
    // admixture texts come from simen, fly and slag, the registration number from carnum.
    const QStringList unit2 = common + QStringList{QStringLiteral("김운전"), QStringLiteral("보통포틀랜드"), QStringLiteral("F2"),
                                                   QStringLiteral("S3"), QStringLiteral("경기12가3456"), QStringLiteral("25.50"),
                                                   QStringLiteral("1,234.50")};
    for (const char* n : {"print\\SONG20", "print\\SONG21", "print\\SONG22"}) QTest::newRow(n) << QString::fromUtf8(n) << unit2;
    // The aggregate issue keeps the registration number in name and the driver in chulman.
    const QStringList aggregate = common + QStringList{QStringLiteral("박기사"), QStringLiteral("김운전"), QStringLiteral("25.50 ㎥"),
                                                       QStringLiteral("12,500 원"), QStringLiteral("300,000 원")};
    // These layouts print the quantity in ㎥. Their amounts are text in the record, blanks in
    // front: gol "     12500" has to print as 12,500 원 and m_bhap "    300000" as 300,000 원.
    for (const char* n : {"print_골재\\SONG10", "print_골재\\SONG30"}) QTest::newRow(n) << QString::fromUtf8(n) << aggregate;
    for (const char* n : {"print_골재\\SONG11", "print_골재\\SONG12", "print_골재\\SONG31", "print_골재\\SONG32"})
        QTest::newRow(n) << QString::fromUtf8(n) << aggregate + QStringList{QStringLiteral("순환골재 재생"), QStringLiteral("KS 구분")};
}

void WaybillLayoutTest::printsFields()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, expected);

    // The texts are longer than what is looked for: tform7 has blanks around it and an ending that
    // the expected 한국아스콘 leaves out, and only the beginning of the address is expected.
    ProgramState state;
    state.tform7 = QStringLiteral("  한국아스콘(주) ");
    state.V_공장주소 = QStringLiteral("경기도 화성시 공단로 1");
    state.V_혼합물종류 = QStringLiteral("순환골재 재생 가열 아스콘");
    state.V_구제ASP = QStringLiteral("4.2");
    state.V_신제ASP = QStringLiteral("1.3");
    state.V_순환골재 = QStringLiteral("30%");
    state.V_KS구분 = 1;
    // Holds state by reference, so state has to live until writePdf has returned.
    const Lookup values = [&state](const QString& name) { return shell::stateValue(state, name); };

    tables::MemoryCursor record(buffer());
    // One record serves all the layouts, with fields that some of them do not print. Only name
    // depends on the layout: a path with 골재 gets 박기사, so that it can be told from the driver in
    // chulman. A Decimal is given as its digits and its number of decimals, so (123450, 2) is
    // 1234.50.
    record.appendRecord({{QStringLiteral("date"), QDate(2026, 12, 26)},
                         {QStringLiteral("cono"), 42},
                         {QStringLiteral("scode"), QStringLiteral("00123")},
                         {QStringLiteral("saho"), QStringLiteral("대한건설")},
                         {QStringLiteral("hyun"), QStringLiteral("서울 외곽순환 도로")},
                         {QStringLiteral("bhap"), productText()},
                         {QStringLiteral("time"), QStringLiteral("0905")},
                         {QStringLiteral("cno"), QStringLiteral("7788")},
                         {QStringLiteral("name"), layout.contains(QStringLiteral("골재")) ? QStringLiteral("박기사") : QStringLiteral("김운전")},
                         {QStringLiteral("chulman"), QStringLiteral("김운전")},
                         {QStringLiteral("nuge1"), 7},
                         {QStringLiteral("nuge2"), QVariant::fromValue(Decimal(123450, 2))},
                         {QStringLiteral("lube"), QVariant::fromValue(Decimal(2550, 2))},
                         {QStringLiteral("bincar"), QVariant::fromValue(Decimal(1025, 2))},
                         {QStringLiteral("temp"), 165},
                         {QStringLiteral("m_bhap"), QStringLiteral("    300000")},
                         {QStringLiteral("gol"), QStringLiteral("     12500")},
                         {QStringLiteral("simen"), QStringLiteral("보통포틀랜드")},
                         {QStringLiteral("fly"), QStringLiteral("F2")},
                         {QStringLiteral("slag"), QStringLiteral("S3")},
                         {QStringLiteral("carnum"), QStringLiteral("경기12가3456")},
                         {QStringLiteral("mixold"), QStringLiteral("구혼합물 문구")},
                         {QStringLiteral("recycleqty"), QStringLiteral("30%")},
                         {QStringLiteral("f_carno"), QStringLiteral("6655")},
                         {QStringLiteral("prt"), 1}});

    QTemporaryDir dir;
    // The work folder is a new, empty directory, so it holds no layout of its own, and the next
    // check makes sure that the one found is the shipped one.
    const Reports reports{WorkFolder(dir.path())};
    QVERIFY2(reports.find(layout).startsWith(shippedLayouts()), qPrintable(reports.find(layout)));
    const QString pdf = dir.filePath(QStringLiteral("waybill.pdf"));
    const Outcome o = reports.writePdf(layout, record, values, pdf);
    QVERIFY2(o.ok, qPrintable(o.error));
    const QString text = testsupport::pdfText(pdf);
    // The message carries the whole text of the PDF, since a missing value often shows there in
    // another form.
    for (const QString& s : expected) QVERIFY2(testsupport::holds(text, s), qPrintable(s + QStringLiteral(" not in:\n") + text));

    // The client line comes after the title block, the weights after the vehicle.
    QVERIFY(testsupport::placeOf(text, QStringLiteral("0042")).first < testsupport::placeOf(text, QStringLiteral("대한건설")).first);
    QVERIFY(testsupport::placeOf(text, QStringLiteral("7788")).first < testsupport::placeOf(text, QStringLiteral("25.50")).first);
}

QTEST_MAIN(WaybillLayoutTest)
#include "tst_waybills.moc"
