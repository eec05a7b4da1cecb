/*
 * Writes workbooks from in-memory cursors and has a Python script read them back through xlrd, so
 * the format is judged by an independent reader. The cell helpers build the JSON that the script
 * is expected to print, one object with a type and a value per cell. Other tests check the
 * compound file container by itself, the limits of a sheet, the replacing of an existing file and
 * the export file name.
 */
#include "platform/office/XlsWriter.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace tables;

namespace {

// What xlrd makes of a file: the workbook, or one stream of a compound file.
QJsonObject readBack(const QStringList& args)
{
    // A failed run gives an empty object, so the caller's comparisons fail instead of crashing,
    // and the script's error text is in the log.
    QByteArray out, err;
    const int rc = testsupport::run(testsupport::systemPython(),
                                    QStringList{QStringLiteral(OFFICE_TEST_DIR "/read_xls.py")} + args, &out, &err);
    if (rc != 0) qWarning().noquote() << QString::fromUtf8(err);
    return rc == 0 ? QJsonDocument::fromJson(out).object() : QJsonObject();
}

QJsonObject text(const QString& s) { return {{"type", "text"}, {"value", s}}; }
QJsonObject number(double v) { return {{"type", "number"}, {"value", v}}; }
QJsonObject boolean(bool v) { return {{"type", "bool"}, {"value", v}}; }
QJsonObject empty() { return {{"type", "empty"}}; }
// Takes six parts: year, month, day, hour, minute and second. A plain date has zeros for the last
// three.
QJsonObject date(QList<int> parts)
{
    QJsonArray a;
    for (int p : parts) a.append(p);
    return {{"type", "date"}, {"value", a}};
}

}  // namespace

class XlsTest : public QObject {
    Q_OBJECT

private slots:
    void cursorReadsBackInXlrd();
    void emptyCursorGivesHeaderOnly();
    void compoundFileStreams_data();
    void compoundFileStreams();
    void writeReplacesAndReportsFailure();
    void sheetLimits();
    void exportName_data();
    void exportName();
};

void XlsTest::cursorReadsBackInXlrd()
{
    MemoryCursor c({{QStringLiteral("거래처명"), FieldType::Character, 20, 0},
                    {QStringLiteral("QTY"), FieldType::Numeric, 10, 2},
                    {QStringLiteral("CNT"), FieldType::Integer, 4, 0},
                    {QStringLiteral("DAY"), FieldType::Date, 8, 0},
                    {QStringLiteral("STAMP"), FieldType::DateTime, 8, 0},
                    {QStringLiteral("OK"), FieldType::Logical, 1, 0},
                    {QStringLiteral("NOTE"), FieldType::Memo, 10, 0}});
    // Hangul syllables outside EUC-KR (똠, 쀍) need code page 949 proper.
    const QString longNote = QString(200, u'가');  // 400 bytes: cut at 255 bytes, whole syllables
    // Decimal takes the digits and the number of places: (123456, 2) is 1234.56, and (-5, 2)
    // further down is -0.05.
    c.appendRow({QStringLiteral("대한레미콘 똠쀍"), QVariant::fromValue(Decimal(123456, 2)), 7, QDate(2024, 1, 31),
                 QDateTime(QDate(2024, 1, 31), QTime(13, 45, 30)), true, longNote});
    c.appendRow({QStringLiteral("deleted"), QVariant::fromValue(Decimal(1, 0)), 1, QDate(), QDateTime(), false, QString()});
    c.appendRow({QStringLiteral("ABC"), QVariant::fromValue(Decimal(-5, 2)), 0, QDate(), QDateTime(), false,
                 QStringLiteral("메모")});
    // Record 2 is marked deleted and must not be exported. The cursor is then moved to record 1,
    // and the check after writing shows that writeXls, which walks the records, puts it back
    // there.
    c.go(2);
    c.deleteRecord();
    c.go(1);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rview_ger_SONG_20240101-20240131.xls"));
    office::writeXls(path, c, QStringLiteral("MY_DBF3E"));
    QCOMPARE(c.recno(), 1);

    const QJsonObject book = readBack({path});
    // xlrd reports BIFF5 as 50. Text in that format is stored in a code page, which is why the
    // reader must also find 949.
    QCOMPARE(book.value("biff").toInt(), 50);
    QCOMPARE(book.value("codepage").toInt(), 949);
    QCOMPARE(book.value("sheets").toArray(), QJsonArray{"MY_DBF3E"});
    const QJsonArray rows = book.value("rows").toArray();
    // One header row and two records; the deleted one leaves no gap.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].toArray(), (QJsonArray{text("거래처명"), text("QTY"), text("CNT"), text("DAY"), text("STAMP"),
                                            text("OK"), text("NOTE")}));
    // A syllable takes two bytes, so 127 of them fill 254 of the 255 bytes allowed. Half of the
    // next one would fit and must be left out.
    QCOMPARE(rows[1].toArray(), (QJsonArray{text("대한레미콘 똠쀍"), number(1234.56), number(7),
                                            date({2024, 1, 31, 0, 0, 0}), date({2024, 1, 31, 13, 45, 30}),
                                            boolean(true), text(QString(127, u'가'))}));
    // Empty dates become empty cells, while 0 and false are values and keep their cells.
    QCOMPARE(rows[2].toArray(), (QJsonArray{text("ABC"), number(-0.05), number(0), empty(), empty(), boolean(false),
                                            text("메모")}));
}

void XlsTest::emptyCursorGivesHeaderOnly()
{
    MemoryCursor c({{QStringLiteral("CODE"), FieldType::Character, 5, 0}, {QStringLiteral("수량"), FieldType::Numeric, 8, 1}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.xls"));
    office::writeXls(path, c);
    const QJsonArray rows = readBack({path}).value("rows").toArray();
    QCOMPARE(rows, (QJsonArray{QJsonArray{text("CODE"), text("수량")}}));
}

void XlsTest::compoundFileStreams_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("storedSize");
    // A compound file keeps streams shorter than 4096 bytes in a separate area of small sectors.
    // Padding with zeros to 4096 lets them use ordinary sectors, so 0 and 100 are both read back
    // as 4096.
    QTest::newRow("empty, padded") << 0 << 4096;
    QTest::newRow("small, padded") << 100 << 4096;
    QTest::newRow("several sectors") << 5000 << 5000;
    // The header has room for 109 FAT sectors. With 512-byte sectors this stream needs 16385 of
    // them, and at 128 entries per FAT sector that takes 129, so the list has to continue outside
    // the header.
    QTest::newRow("FAT beyond the header's list") << 8 * 1024 * 1024 + 3 << 8 * 1024 * 1024 + 3;
}

void XlsTest::compoundFileStreams()
{
    QFETCH(int, size);
    QFETCH(int, storedSize);
    QByteArray stream(size, '\0');
    // i * 7 alone repeats every 256 bytes and would make all sectors alike. Adding the sector
    // number makes neighbours differ, so sectors chained in the wrong order change the hash.
    for (int i = 0; i < size; ++i) stream[i] = char((i * 7 + i / 512) & 0xFF);
    QByteArray expected = stream;
    expected.append(QByteArray(storedSize - size, '\0'));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.bin"));
    testsupport::writeFile(path, office::compoundFile(QStringLiteral("Book"), stream));
    const QJsonObject got = readBack({QStringLiteral("stream"), path, QStringLiteral("Book")});
    QCOMPARE(got.value("size").toInt(), storedSize);
    QCOMPARE(got.value("sha1").toString(),
             QString::fromLatin1(QCryptographicHash::hash(expected, QCryptographicHash::Sha1).toHex()));
}

void XlsTest::writeReplacesAndReportsFailure()
{
    MemoryCursor c({{QStringLiteral("NAME"), FieldType::Character, 10, 0}});
    c.appendRow({QStringLiteral("둘째")});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("same.xls"));
    // The old content is longish junk and no workbook; reading two rows back shows that it was
    // replaced.
    testsupport::writeFile(path, QByteArray(10000, 'x'));
    office::writeXls(path, c);
    QCOMPARE(readBack({path}).value("rows").toArray().size(), 2);

    QVERIFY_THROWS_EXCEPTION(office::Error, office::writeXls(dir.filePath(QStringLiteral("Excel/missing.xls")), c));
    // The missing folder is reported, not created.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Excel"))));
}

void XlsTest::sheetLimits()
{
    // A full sheet is read back whole; one record more is refused, not cut off.
    MemoryCursor c({{QStringLiteral("NO"), FieldType::Numeric, 6, 0}, {QStringLiteral("NAME"), FieldType::Character, 10, 0}});
    // Stops one short of the limit because the header takes the first row.
    for (int i = 1; i < office::kXlsMaxRows; ++i) c.appendRow({i, QStringLiteral("차량%1").arg(i)});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.xls"));
    office::writeXls(path, c);
    const QJsonArray rows = readBack({path}).value("rows").toArray();
    QCOMPARE(rows.size(), office::kXlsMaxRows);
    QCOMPARE(rows.last().toArray(), (QJsonArray{number(office::kXlsMaxRows - 1), text(QStringLiteral("차량%1").arg(office::kXlsMaxRows - 1))}));

    c.appendRow({0, QStringLiteral("over")});
    QVERIFY_THROWS_EXCEPTION(office::Error, office::writeXls(path, c));
    // The refused write must leave the earlier full workbook in place.
    QCOMPARE(readBack({path}).value("rows").toArray().size(), office::kXlsMaxRows);

    Structure wide;
    // Runs up to and including the limit, which makes one column too many.
    for (int i = 0; i <= office::kXlsMaxColumns; ++i) wide.append({QStringLiteral("F%1").arg(i), FieldType::Character, 1, 0});
    MemoryCursor w(wide);
    QVERIFY_THROWS_EXCEPTION(office::Error, office::xlsWorkbook(w));
}

void XlsTest::exportName_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");
    QTest::newRow("report key") << "ger_SONG" << "Excel\\rview_ger_SONG_20240101-20240131.xls";
    // An empty tag leaves its separators standing, hence the two underscores.
    QTest::newRow("no tag") << "" << "Excel\\rview__20240101-20240131.xls";
}

void XlsTest::exportName()
{
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    QCOMPARE(office::excelExportName(QStringLiteral("rview"), tag, QDate(2024, 1, 1), QDate(2024, 1, 31)), expected);
}

QTEST_GUILESS_MAIN(XlsTest)
#include "tst_xls.moc"
