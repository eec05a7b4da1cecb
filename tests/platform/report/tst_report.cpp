// Report layouts: parsing, damaged files, expressions and formats, PDF output read
// back with pdftotext, the reports= route, layout lookup and the preview's runner.
#include "PdfText.h"
#include "common/Cp949.h"
#include "platform/report/Report.h"
#include "support/ContextFixture.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;
using testsupport::pdfText;
using testsupport::holds;
using testsupport::placeOf;
using testsupport::squeezed;
using testsupport::writeFile;

namespace {

// A small waybill-like layout over the fields of record() and the value "firm".
const char* kSample = R"L(# sample
page size=A5 orientation=landscape margins=10,10,10,10
font family=NanumBarunGothic size=10

band header height=20
text x=0 y=0 w=190 h=10 caption="출 하 송 장" align=center size=18 bold
field x=0 y=10 w=90 h=6 expr="firm"
field x=130 y=10 w=60 h=6 expr="'No. ' + cono" align=right

band detail height=40
text x=0 y=0 w=25 h=7 caption="거래처"
field x=25 y=0 w=100 h=7 expr="saho + ' / ' + hyun"
text x=0 y=8 w=25 h=7 caption="출하일자"
field x=25 y=8 w=50 h=7 expr="date" format="yyyy.mm.dd"
text x=100 y=8 w=25 h=7 caption="실중량"
field x=125 y=8 w=40 h=7 expr="lube" format="#,##0.00 톤" align=right
text x=0 y=16 w=25 h=7 caption="규격"
field x=25 y=16 w=60 h=7 expr="mid(bhap, 1, 20)"
field x=100 y=16 w=60 h=7 expr="mid(bhap, 21, 5)"
text x=0 y=24 w=25 h=7 caption="총중량"
field x=25 y=24 w=50 h=7 expr="sum(bincar, lube)" format="#,##0.00"
line x=0 y=39 w=190 h=0 pen=0.3
box x=0 y=0 w=190 h=32

band footer height=10
text x=0 y=0 w=190 h=8 caption="위와 같이 인수합니다." align=right
)L";

// The values in appendRow go by position, so their order must follow the structure above them.
// Several tests quote these values in their formatted form, so changing one here means changing
// the expected texts as well.
std::unique_ptr<tables::MemoryCursor> record()
{
    tables::Structure s{{QStringLiteral("cono"), tables::FieldType::Numeric, 4, 0},
                        {QStringLiteral("saho"), tables::FieldType::Character, 40, 0},
                        {QStringLiteral("hyun"), tables::FieldType::Character, 40, 0},
                        {QStringLiteral("date"), tables::FieldType::Date, 8, 0},
                        {QStringLiteral("lube"), tables::FieldType::Numeric, 8, 2},
                        {QStringLiteral("bincar"), tables::FieldType::Numeric, 6, 2},
                        {QStringLiteral("bhap"), tables::FieldType::Character, 95, 0}};
    auto c = std::make_unique<tables::MemoryCursor>(s);
    // The product text as the waybill lays it out: name in 20 positions, then the size.
    const QString bhap = cp949::padRight(u"밀입도아스콘", 20) + QStringLiteral("13mm ");
    // Decimal takes units and scale: 1234567 at scale 2 is 12345.67 and 1050 at scale 2 is 10.50,
    // so sum(bincar, lube) gives 12356.17. In bhap the six Hangul syllables take 12 positions and
    // padding fills up to 20, which puts "13mm " at positions 21 to 25, where the layout's second
    // mid() reads it.
    c->appendRow({42, QStringLiteral("대한건설"), QStringLiteral("서울 도로공사"), QDate(2026, 12, 26),
                  QVariant::fromValue(Decimal(1234567, 2)), QVariant::fromValue(Decimal(1050, 2)), bhap});
    return c;
}

// The value carries two blanks on both sides so that tests can see them trimmed. Any other name
// returns an invalid QVariant, which stands for "not known" as opposed to a known but blank value.
Lookup firmOnly()
{
    return [](const QString& name) -> QVariant {
        if (name.compare(QStringLiteral("firm"), Qt::CaseInsensitive) == 0) return QStringLiteral("  한국아스콘(주)  ");
        return {};
    };
}

}  // namespace

// Qt Test runs the private slots in the order declared and does not run a slot ending in _data as
// a test: it is called first to fill the table for the slot of the same name. Each test builds its
// own cursor and temporary folder where it needs them, so none depends on another having run.
class ReportTest : public QObject {
    Q_OBJECT

private slots:
    void parsesLayout();
    void damagedLayout_data();
    void damagedLayout();
    void unreadableFiles();
    void formats_data();
    void formats();
    void expressions();
    void pdfReadsBack();
    void failedFieldWritesNothing();
    void reportsSettingRoutesToPdf();
    void workingFolderLayoutWins();
    void previewRunsThroughModalRunner();
};

// The text is handed over directly and the path need not exist; here it supplies the layout's
// name, the file name without folder and suffix.
void ReportTest::parsesLayout()
{
    LayoutError e;
    const auto l = parseLayout(QString::fromUtf8(kSample), QStringLiteral("/x/SAMPLE.layout"), &e);
    QVERIFY2(l, qPrintable(e.text()));
    QCOMPARE(l->name, QStringLiteral("SAMPLE"));
    QCOMPARE(l->orientation, QPageLayout::Landscape);
    QCOMPARE(l->pageSize.id(), QPageSize::A5);
    // A5 landscape is 210 x 148 mm; 10 mm off each side leaves 190 x 128. The sample's objects use
    // the full 190, so wider margins would push them off the page.
    QCOMPARE(l->printable(), QSizeF(190, 128));
    QCOMPARE(l->bands.size(), 3);
    QCOMPARE(l->bands[0].kind, BandKind::Header);
    QCOMPARE(l->bands[2].kind, BandKind::Footer);
    QCOMPARE(l->bands[1].height, 40.0);

    const Object& title = l->bands[0].objects[0];
    QCOMPARE(title.kind, ObjectKind::Text);
    QCOMPARE(title.caption, QStringLiteral("출 하 송 장"));
    QCOMPARE(title.font.size, 18.0);
    QVERIFY(title.font.bold);
    // The layout line says only align=center; the parser adds the vertical centring itself.
    QCOMPARE(title.align, Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(title.line, 6);

    const Object& concat = l->bands[1].objects[1];
    QCOMPARE(concat.expr.kind, Expression::Kind::Concat);
    // The parts are saho, the literal ' / ' and hyun; the literal is kept with its blanks and
    // without its quotes.
    QCOMPARE(concat.expr.parts.size(), 3);
    QCOMPARE(concat.expr.parts[1].text, QStringLiteral(" / "));
    // Index 5 counts every object of the band in file order, captions included, so inserting a
    // line before the weight field in the sample shifts it.
    const Object& weight = l->bands[1].objects[5];
    QCOMPARE(weight.format, QStringLiteral("#,##0.00 톤"));
    // Only the horizontal part is compared, because the stored value may hold a vertical flag too.
    QCOMPARE(weight.align & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const Object& box = l->bands[1].objects.last();
    QCOMPARE(box.kind, ObjectKind::Box);
    QCOMPARE(box.w, 190.0);

    // Custom paper and escaped quotes.
    const auto custom = parseLayout(QStringLiteral("page width=100 height=50 margins=0,0,0,0\nband detail height=50\n"
                                                   "text x=0 y=0 w=10 h=5 caption=\"a \\\"b\\\" c\""),
                                    QStringLiteral("c.layout"), &e);
    QVERIFY2(custom, qPrintable(e.text()));
    // With no margins the printable area is the whole 100 x 50 paper, and the band of height 50
    // fills it exactly, so a band may be as tall as the area.
    QCOMPARE(custom->printable(), QSizeF(100, 50));
    QCOMPARE(custom->bands[0].objects[0].caption, QStringLiteral("a \"b\" c"));
}

void ReportTest::damagedLayout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("fragment");
    const QString band = QStringLiteral("band detail height=50\n");
    QTest::newRow("unknown keyword") << band + QStringLiteral("circle x=0 y=0 w=1 h=1") << 2 << QStringLiteral("circle");
    QTest::newRow("object outside a band") << QStringLiteral("text x=0 y=0 w=5 h=5 caption=a") << 1 << QStringLiteral("띠");
    QTest::newRow("unclosed quote") << band + QStringLiteral("text x=0 y=0 w=5 h=5 caption=\"a") << 2 << QStringLiteral("따옴표");
    QTest::newRow("bad number") << band + QStringLiteral("text x=1o y=0 w=5 h=5 caption=a") << 2 << QStringLiteral("1o");
    QTest::newRow("missing size") << band + QStringLiteral("text x=0 y=0 w=5 caption=a") << 2 << QStringLiteral("x, y, w, h");
    // The size is complete here, so the missing expr is the only fault and the message has to be
    // about it.
    QTest::newRow("field without expr") << band + QStringLiteral("field x=0 y=0 w=5 h=5") << 2 << QStringLiteral("expr");
    QTest::newRow("unknown attribute") << band + QStringLiteral("line x=0 y=0 w=5 h=0 colour=red") << 2 << QStringLiteral("colour");
    QTest::newRow("unknown function") << band + QStringLiteral("field x=0 y=0 w=5 h=5 expr=\"upper(saho)\"") << 2
                                      << QStringLiteral("upper");
    QTest::newRow("broken expression") << band + QStringLiteral("field x=0 y=0 w=5 h=5 expr=\"saho +\"") << 2
                                       << QStringLiteral("saho +");
    // The box ends at 45 + 10 = 55, below the band's height of 50, although it starts inside it.
    // The message names the band, not the object.
    QTest::newRow("object below its band") << band + QStringLiteral("box x=0 y=45 w=5 h=10") << 2 << QStringLiteral("detail");
    // The right edge is 150 + 100 = 250, beyond the printable width of the page that applies when
    // there is no page line.
    QTest::newRow("object beside the page") << band + QStringLiteral("box x=150 y=0 w=100 h=10") << 2 << QStringLiteral("detail");
    QTest::newRow("band twice") << band + band << 2 << QStringLiteral("두 번");
    QTest::newRow("bands out of order") << QStringLiteral("band footer height=5\nband header height=5") << 2 << QStringLiteral("순서");
    QTest::newRow("bands taller than the page") << QStringLiteral("page size=A5\nband header height=100\nband detail height=100") << 0
                                                << QStringLiteral("높이");
    QTest::newRow("no bands") << QStringLiteral("# empty\npage size=A4") << 0 << QStringLiteral("띠가 하나도");
    QTest::newRow("unknown paper") << QStringLiteral("page size=A9") << 1 << QStringLiteral("A9");
    QTest::newRow("margins wider than paper") << QStringLiteral("page size=A5 margins=100,0,100,0") << 1 << QStringLiteral("여백");
}

// The message is checked by fragment so its wording can change, but the line must match exactly.
// The full text must also show the path with the platform's own separators, since that is how the
// user finds the file.
void ReportTest::damagedLayout()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, fragment);
    LayoutError e;
    QVERIFY(!parseLayout(text, QStringLiteral("/plant/PRINT/SONG10.layout"), &e));
    QCOMPARE(e.line, line);
    QVERIFY2(e.message.contains(fragment), qPrintable(e.message));
    QVERIFY2(e.text().contains(QDir::toNativeSeparators(QStringLiteral("/plant/PRINT/SONG10.layout"))), qPrintable(e.text()));
}

// All three cases share one output path, and every failure must come back in the Outcome with the
// layout's file name. Layouts are asked for as print\NAME while the files lie under PRINT/, so the
// lookup also has to cope with the separator and the case.
void ReportTest::unreadableFiles()
{
    QTemporaryDir dir;
    const WorkFolder folder(dir.path());
    const Reports reports(folder, QString());
    auto c = record();

    // Missing everywhere: the error names the file looked for; nothing is written.
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    Outcome o = reports.writePdf(QStringLiteral("print\\SONG10"), *c, {}, pdf);
    QVERIFY(!o.ok);
    QVERIFY2(o.error.contains(QStringLiteral("SONG10.layout")), qPrintable(o.error));
    QVERIFY(!QFileInfo::exists(pdf));

    // Not UTF-8.
    writeFile(dir.filePath(QStringLiteral("PRINT/SONG11.layout")), QByteArray("band detail height=5\n# \xff\xfe\n"));
    // The byte 0xFF cannot occur in UTF-8. It sits in a comment line, so the file has to be
    // refused for its encoding as a whole, before comments are skipped.
    o = reports.writePdf(QStringLiteral("print\\SONG11"), *c, {}, pdf);
    QVERIFY(!o.ok);
    QVERIFY2(o.error.contains(QStringLiteral("SONG11.layout")) && o.error.contains(QStringLiteral("UTF-8")), qPrintable(o.error));

    // Damaged: the line is named, and nothing is printed.
    writeFile(dir.filePath(QStringLiteral("PRINT/SONG12.layout")), QByteArray("band detail height=5\nfield x=0 y=0\n"));
    o = reports.writePdf(QStringLiteral("print\\SONG12"), *c, {}, pdf);
    QVERIFY(!o.ok);
    QVERIFY2(o.error.contains(QStringLiteral("SONG12.layout")) && o.error.contains(QStringLiteral("2행")), qPrintable(o.error));
    // The path is the same as for SONG11, so this one check covers both damaged files.
    QVERIFY(!QFileInfo::exists(pdf));
}

void ReportTest::formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    // Builds a value from whole units and a scale: dec(12345, 3) is 12.345. Exact decimals keep
    // the rounding rows free of binary floating point error.
    const auto dec = [](std::int64_t units, int scale) { return QVariant::fromValue(Decimal(units, scale)); };
    QTest::newRow("grouping and decimals") << dec(1234567, 2) << "#,##0.00" << "12,345.67";
    // 12.345 lies exactly halfway; rounding to the even digit would give 12.34 instead.
    QTest::newRow("rounded half up") << dec(12345, 3) << "#,##0.00" << "12.35";
    // -1234.565 becomes -1,234.57, so a half is rounded away from zero on the negative side too.
    QTest::newRow("negative rounded") << dec(-1234565, 3) << "#,##0.00" << "-1,234.57";
    // 99999.9 rounds up to 100000, a digit longer than before, so grouping has to be applied after
    // rounding.
    QTest::newRow("no decimals") << dec(999999, 1) << "#,##0" << "100,000";
    QTest::newRow("zero kept") << dec(0, 2) << "#,##0.00" << "0.00";
    // With only # in the mask a zero prints as nothing; the 0 places in the row above force it to
    // be shown.
    QTest::newRow("zero left out") << dec(0, 2) << "#,###" << "";
    QTest::newRow("digits padded") << QVariant(7) << "0000" << "0007";
    QTest::newRow("text around the mask") << dec(2550, 2) << "#,##0.0 톤" << "25.5 톤";
    QTest::newRow("number in a text") << QVariant(QStringLiteral("     12500")) << "#,##0 원" << "12,500 원";
    // Text that cannot be read as a number ignores the mask and is shown trimmed, rather than as
    // zero or an error.
    QTest::newRow("text that is no number") << QVariant(QStringLiteral(" 미정 ")) << "#,##0" << "미정";
    QTest::newRow("double") << QVariant(2.5) << "0.00" << "2.50";
    QTest::newRow("date") << QVariant(QDate(2026, 1, 5)) << "yyyy.mm.dd" << "2026.01.05";
    QTest::newRow("date short") << QVariant(QDate(2026, 1, 5)) << "yy/mm/dd" << "26/01/05";
    QTest::newRow("date from text") << QVariant(QStringLiteral("2026-03-04")) << "yyyy.mm.dd" << "2026.03.04";
    QTest::newRow("date from compact text") << QVariant(QStringLiteral("20260304")) << "dd.mm.yyyy" << "04.03.2026";
    QTest::newRow("blank date") << QVariant(QDate()) << "yyyy.mm.dd" << "";
    QTest::newRow("no format, date") << QVariant(QDate(2026, 12, 26)) << "" << "2026.12.26";
    QTest::newRow("no format, text trimmed") << QVariant(QStringLiteral("  대한  ")) << "" << "대한";
    // Without a format the decimal keeps its own scale: 150 at scale 2 shows as 1.50, not 1.5.
    QTest::newRow("no format, decimal") << dec(150, 2) << "" << "1.50";
}

void ReportTest::formats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QCOMPARE(display(value, format), shown);
}

void ReportTest::expressions()
{
    auto c = record();
    c->go(1);
    // Puts the expression into a one-field layout, parses it and evaluates it against record 1. A
    // parse failure and an invalid result come back as marked texts, so a QCOMPARE shows which
    // stage failed. The expression stands inside double quotes, so it must not contain any itself.
    const auto eval = [&](const QString& expr, QString* error = nullptr) {
        LayoutError e;
        const auto l = parseLayout(QStringLiteral("band detail height=10\nfield x=0 y=0 w=5 h=5 expr=\"%1\"").arg(expr),
                                   QStringLiteral("e.layout"), &e);
        if (!l) return QStringLiteral("<parse: %1>").arg(e.message);
        QString why;
        const QVariant v = evaluate(l->bands[0].objects[0].expr, *c, firmOnly(), &why);
        // Set after every evaluation, also a successful one; a parse failure returns earlier and
        // leaves the caller's string as it was.
        if (error) *error = why;
        // display() without a format trims text, so outer blanks of a result cannot be checked
        // through this helper; a test about blanks needs visible characters around them.
        return v.isValid() ? display(v, QString()) : QStringLiteral("<invalid>");
    };
    // Texts of the record and of the lookup lose their padding; literals keep theirs.
    QCOMPARE(eval(QStringLiteral("saho + ' (' + firm + ')'")), QStringLiteral("대한건설 (한국아스콘(주))"));
    // The angle brackets keep the literal's two blanks inside the result, where the final trimming
    // cannot remove them.
    QCOMPARE(eval(QStringLiteral("'<' + hyun + '  >'")), QStringLiteral("<서울 도로공사  >"));
    // Record fields by any case; mid counts code-page-949 positions.
    QCOMPARE(eval(QStringLiteral("mid(BHAP, 1, 20)")), QStringLiteral("밀입도아스콘"));
    // Each Hangul syllable takes two positions: the first covers 1 and 2, so positions 3 to 6 hold
    // the second and third.
    QCOMPARE(eval(QStringLiteral("mid(bhap, 3, 4)")), QStringLiteral("입도"));
    QCOMPARE(eval(QStringLiteral("mid(bhap, 21, 5)")), QStringLiteral("13mm"));
    // The stored text is only 25 positions long. Reading from 90 gives an empty but valid value,
    // not "<invalid>".
    QCOMPARE(eval(QStringLiteral("mid(bhap, 90, 5)")), QString());
    // 12345.67 + 10.50 = 12356.17; the blank argument adds nothing and is no error, unlike the
    // name passed to sum further down.
    QCOMPARE(eval(QStringLiteral("sum(lube, bincar, '')")), QStringLiteral("12356.17"));
    QCOMPARE(eval(QStringLiteral("cono + '번'")), QStringLiteral("42번"));

    QString error;
    QCOMPARE(eval(QStringLiteral("saho + nosuch"), &error), QStringLiteral("<invalid>"));
    QVERIFY2(error.contains(QStringLiteral("nosuch")), qPrintable(error));
    // Text that is no number makes the whole sum invalid, and the error quotes the offending value
    // so that the user can find it in the record.
    QCOMPARE(eval(QStringLiteral("sum(lube, saho)"), &error), QStringLiteral("<invalid>"));
    QVERIFY2(error.contains(QStringLiteral("대한건설")), qPrintable(error));
}

// Prints the sample to a real PDF and reads its text back, first for content and then for rough
// placement.
void ReportTest::pdfReadsBack()
{
    QTemporaryDir dir;
    LayoutError e;
    const auto l = parseLayout(QString::fromUtf8(kSample), dir.filePath(QStringLiteral("SAMPLE.layout")), &e);
    QVERIFY2(l, qPrintable(e.text()));
    auto c = record();
    c->go(1);
    c->appendRow({43, QStringLiteral("둘째 거래처")});  // only record 1 is printed
    c->goTop();
    // The folder "out" does not exist yet, so the writer has to create it.
    const QString path = dir.filePath(QStringLiteral("out/sample.pdf"));
    const Outcome o = writePdfLayout(*l, *c, firmOnly(), path);
    QVERIFY2(o.ok, qPrintable(o.error));
    QCOMPARE(o.pdf, path);
    // Printing must leave the caller's cursor on the record it stood on.
    QCOMPARE(c->recno(), 1);

    const QString text = pdfText(path);
    // These are the formatted results, not the raw fields: the weight with its unit, the date with
    // dots and the sum as 12,356.17.
    for (const char* s : {"출 하 송 장", "한국아스콘(주)", "No. 42", "거래처", "대한건설 / 서울 도로공사", "출하일자", "2026.12.26",
                          "실중량", "12,345.67 톤", "밀입도아스콘", "13mm", "12,356.17", "위와 같이 인수합니다."})
        QVERIFY2(holds(text, QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + QStringLiteral(" not in:\n") + text));
    QVERIFY(!text.contains(QStringLiteral("둘째")));

    // Rough positions: title above the client line, captions left of their values,
    // the date and the weight on one line, the footer last.
    const auto title = placeOf(text, QStringLiteral("출 하 송 장"));
    const auto client = placeOf(text, QStringLiteral("거래처"));
    const auto clientValue = placeOf(text, QStringLiteral("대한건설"));
    const auto date = placeOf(text, QStringLiteral("2026.12.26"));
    const auto weight = placeOf(text, QStringLiteral("12,345.67"));
    const auto footer = placeOf(text, QStringLiteral("인수합니다"));
    QVERIFY(title.first < client.first);
    QCOMPARE(client.first, clientValue.first);
    QVERIFY(client.second < clientValue.second);
    QCOMPARE(date.first, weight.first);
    QVERIFY(date.second < weight.second);
    QVERIFY(weight.first < footer.first);
    // The two stand on different lines; only the horizontal place is compared. The number is
    // right-aligned in a field ending at 190, while the title is centred on 95.
    QVERIFY(placeOf(text, QStringLiteral("No. 42")).second > title.second);
}

void ReportTest::failedFieldWritesNothing()
{
    QTemporaryDir dir;
    LayoutError e;
    const auto l = parseLayout(QString::fromUtf8(kSample), dir.filePath(QStringLiteral("SAMPLE.layout")), &e);
    QVERIFY(l);
    auto c = record();
    const QString path = dir.filePath(QStringLiteral("sample.pdf"));

    // The lookup does not know "firm": line 7 of the file is named, no file is written.
    Outcome o = writePdfLayout(*l, *c, {}, path);
    // The lookup passed is empty. The first field in the sample that needs it is expr="firm" in
    // the header, so the error comes before any record field is reached.
    QVERIFY(!o.ok);
    QVERIFY2(o.error.contains(QStringLiteral("SAMPLE.layout")) && o.error.contains(QStringLiteral("7행")) &&
                 o.error.contains(QStringLiteral("firm")),
             qPrintable(o.error));
    QVERIFY(!QFileInfo::exists(path));

    // No record 1.
    tables::MemoryCursor empty(c->structure());
    // The empty cursor has the full structure and the lookup knows "firm", so every name can be
    // resolved and the missing record is the only reason left to fail.
    o = writePdfLayout(*l, empty, firmOnly(), path);
    QVERIFY(!o.ok);
    QVERIFY2(o.error.contains(QStringLiteral("레코드")), qPrintable(o.error));
    QVERIFY(!QFileInfo::exists(path));
}

// Without a devices.ini there is no reports folder at all, which differs from one that is set but
// not yet created.
void ReportTest::reportsSettingRoutesToPdf()
{
    QTemporaryDir dir;
    const WorkFolder folder(dir.path());
    QVERIFY(!reportsFolder(folder));

    writeFile(dir.filePath(QStringLiteral("Print/SONG10.layout")), QByteArray(kSample));
    writeFile(dir.filePath(QStringLiteral("devices.ini")), QByteArray("[Printer]\r\nlpt1=LPT1.TXT\r\nREPORTS=pdf\r\n"));
    // Section and key are written in mixed case, with CRLF ends and another key before them; the
    // setting must be found all the same.
    const std::optional<QString> out = reportsFolder(folder);
    QVERIFY(out);
    // A relative value is taken from the working folder, not from the process's current directory.
    QCOMPARE(*out, dir.filePath(QStringLiteral("pdf")));

    const Reports reports(folder, QString());
    auto c = record();
    // The second print gets the next number instead of replacing the first. The file name reads
    // SONG10 although the request says song10.
    for (const char* name : {"SONG10-0001.pdf", "SONG10-0002.pdf"}) {
        const Outcome o = reports.print(QStringLiteral("PRINT\\song10"), *c, firmOnly());
        QVERIFY2(o.ok, qPrintable(o.error));
        QCOMPARE(o.pdf, dir.filePath(QStringLiteral("pdf/") + QString::fromLatin1(name)));
        QVERIFY(pdfText(o.pdf).contains(QStringLiteral("대한건설")));
    }

    // A failed print leaves no file in the folder.
    const Outcome bad = reports.print(QStringLiteral("PRINT\\song10"), *c, {});
    QVERIFY(!bad.ok);
    // Counts every file, not just PDFs, so a partly written or temporary file left by the failed
    // print would show up too.
    QCOMPARE(QDir(*out).entryList(QDir::Files).size(), 2);

    // An absolute folder is taken as it stands.
    QTemporaryDir other;
    writeFile(dir.filePath(QStringLiteral("devices.ini")), QStringLiteral("[printer]\nreports=%1\n").arg(other.path()).toUtf8());
    QCOMPARE(reportsFolder(folder).value_or(QString()), other.path());
}

void ReportTest::workingFolderLayoutWins()
{
    QTemporaryDir work, shipped;
    const WorkFolder folder(work.path());
    const Reports reports(folder, shipped.path());
    // A layout with a single caption and no fields, so the printed text alone tells which file was
    // used and no lookup is needed.
    const auto captionLayout = [](const char* caption) {
        return QStringLiteral("band detail height=20\ntext x=0 y=0 w=100 h=10 caption=\"%1\"\n").arg(QString::fromUtf8(caption)).toUtf8();
    };
    writeFile(shipped.filePath(QStringLiteral("print/SONG10.layout")), captionLayout("기본 양식"));
    writeFile(shipped.filePath(QStringLiteral("print_골재/SONG30.layout")), captionLayout("골재 기본"));
    auto c = record();
    // The old PDF is removed first, so a result can only come from this call. On failure the error
    // text is returned and appears in the QCOMPARE. Blanks are squeezed out, hence the expected
    // texts without spaces.
    const auto printed = [&](const QString& name) {
        const QString path = work.filePath(QStringLiteral("o.pdf"));
        QFile::remove(path);
        const Outcome o = reports.writePdf(name, *c, {}, path);
        return o.ok ? squeezed(pdfText(path)) : o.error;
    };

    // The working folder holds no layouts yet, so both names fall back to the shipped folder,
    // subfolder included.
    QCOMPARE(printed(QStringLiteral("print\\SONG10")), QStringLiteral("기본양식"));
    QCOMPARE(printed(QStringLiteral("print_골재\\SONG30")), QStringLiteral("골재기본"));

    // The station's own layouts, found whatever the case of folder and file.
    writeFile(work.filePath(QStringLiteral("PRINT/song10.layout")), captionLayout("현장 양식"));
    writeFile(work.filePath(QStringLiteral("Print_골재/Song30.LAYOUT")), captionLayout("골재 현장"));
    // The same Reports object now picks up the new files, so a layout's location must not be
    // remembered from an earlier print.
    QCOMPARE(printed(QStringLiteral("print\\SONG10")), QStringLiteral("현장양식"));
    QCOMPARE(printed(QStringLiteral("print_골재\\SONG30")), QStringLiteral("골재현장"));
    // The path comes back as spelled on disk, not as asked for, so it also opens on a file system
    // that tells case apart.
    QCOMPARE(reports.find(QStringLiteral("print\\SONG10")), work.filePath(QStringLiteral("PRINT/song10.layout")));
    QVERIFY(reports.find(QStringLiteral("print\\SONG99")).isEmpty());
}

void ReportTest::previewRunsThroughModalRunner()
{
    testsupport::ContextFixture f;
    writeFile(f.ctx->folder.resolve(u"PRINT/SONG10.layout"), QByteArray(kSample));
    const Reports reports(f.ctx->folder, QString());
    // Passes the preview's window to the context's modal runner. It holds the fixture by
    // reference, so the fixture must outlive it.
    const RunModal run = [&f](QObject& w, const QString& n) { return f.ctx->runModal(w, n); };
    auto c = record();

    // Starts at -1 so that a handler that never ran, or found no preview widget, cannot pass for a
    // page count.
    int pages = -1;
    QString title;
    // The handler is registered under the window's name before the preview starts, because
    // preview() runs the window and returns only when it is done.
    f.modals.on(previewName(QStringLiteral("print\\SONG10")), [&](QObject& window) {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(&window);
        if (!dialog) return -1;
        title = dialog->windowTitle();
        auto* widget = dialog->findChild<QPrintPreviewWidget*>();
        if (widget) {
            // Makes the widget lay out the document now; the page count means nothing until that
            // has happened.
            widget->updatePreview();
            pages = widget->pageCount();
        }
        return 0;
    });
    const Outcome o = reports.preview(QStringLiteral("print\\SONG10"), *c, firmOnly(), run);
    QVERIFY2(o.ok, qPrintable(o.error));
    QCOMPARE(f.modals.ran(), QStringList{previewName(QStringLiteral("print\\SONG10"))});
    QCOMPARE(pages, 1);
    QVERIFY2(title.contains(QStringLiteral("SONG10")), qPrintable(title));

    // A layout that cannot be used opens no window.
    const Outcome bad = reports.preview(QStringLiteral("print\\SONG11"), *c, firmOnly(), run);
    QVERIFY(!bad.ok);
    QVERIFY(bad.error.contains(QStringLiteral("SONG11.layout")));
    // Still the one run from before: the layout is checked before a window is made.
    QCOMPARE(f.modals.ran().size(), 1);

    // The preview's own print button goes where every print goes: the reports= folder.
    writeFile(f.ctx->folder.resolve(u"devices.ini"), "[printer]\r\nreports=pdf\r\n");
    QString told;
    f.modals.on(previewName(QStringLiteral("print\\SONG10")), [&](QObject& window) {
        // The dialog offers no direct access to its print action, so it is found by its text.
        // Using the dialog's own tr() keeps the match valid when Qt's texts are translated.
        for (QAction* a : window.findChildren<QAction*>())
            if (a->text() == QPrintPreviewDialog::tr("Print")) a->trigger();
        return 0;
    });
    const Outcome printed = reports.preview(QStringLiteral("print\\SONG10"), *c, firmOnly(), run,
                                            [&told](const QString& why) { told = why; });
    QVERIFY2(printed.ok, qPrintable(printed.error));
    // The callback receives print errors raised while the window is open. Both are checked, since
    // the preview itself can succeed although a print from it failed.
    QVERIFY2(told.isEmpty(), qPrintable(told));
    const QStringList pdfs = QDir(f.ctx->folder.resolve(u"pdf")).entryList({"*.pdf"}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
}

// The preview test needs widgets, for which this macro sets up a QApplication. The class is
// declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(ReportTest)
#include "tst_report.moc"
