/*
 * Lays out a unit's batch records as fixed-column bytes and sends each piece to the print file and
 * then to the sink. PrintLine places fields on a blank line, the line functions choose columns and
 * decimals by unit, and write() is the one way out. The caller opens the file, sends each load's
 * batches followed by its load total, ends with the day totals or the short closing, and then
 * closes. The pages depend on count_ and page_, which batch() and loadTotal() move, so the order
 * of those calls decides where pages break.
 */
#include "process/BatchPrint.h"

#include "common/Cp949.h"

namespace process {
namespace {

const QByteArray kCrLf("\r\n");
// ESC W 1 and ESC W 0 switch double-width printing on and off on ESC/P printers. The codes take
// bytes in the file but no columns on paper.
const QByteArray kWideOn("\x1bW1");
const QByteArray kWideOff("\x1bW0");

// The titles stand over the fields that batchLine() places by number, so moving a field there
// means moving its title here as well.
const char* kHeader1 =
    "  NO     TIME   CAR  CODE          NAME   TON   BAT     G1     G2     G3     G4     G5      F      D    SMA     RC"
    "     AD     AP    TOTAL Dry.T  HB.T  AP.T  RC.TRC_D.T";
const char* kHeader2 =
    "  NO  TIME 코드     규격      차량  TON       G1       G2       G3       S1        AP       ERA       W1       W2"
    "       F1       F2     M.G1     M.G2     M.G3     M.S1       -";
// The two day headers are written as they stand, without cp(), so they must stay plain ASCII.
const char* kDayHeader1 =
    "     TOTAL       Ton       Bat        G1        G2        G3        G4        G5         F         D       SMA"
    "        RC        AD        AP       Total";
const char* kDayHeader2 =
    "       TOTAL             TON            G1            G2            G3            S1            AP           ERA"
    "            W1            W2            F1            F2";

QByteArray blanks(int n) { return QByteArray(n, ' '); }

QByteArray cp(const QString& t) { return cp949::encode(t); }

// The last `bytes` bytes of a text without splitting a character.
QByteArray lastBytes(const QString& t, int bytes)
{
    // Whole characters go from the front, so the result can be shorter than asked: two Hangul
    // syllables take 4 bytes, and for a 3-byte field one is dropped and 2 bytes remain. text()
    // fills the gap with a blank.
    QString s = t;
    while (cp949::width(s) > bytes) s.remove(0, 1);
    return cp(s);
}

}  // namespace

QByteArray printNumber(const Decimal& v, int width, int decimals)
{
    // Rounding comes before the width test because it can add a digit: 99.96 with one decimal
    // becomes 100.0, five bytes, and fills a field of four with asterisks.
    const QByteArray t = v.rounded(decimals).toString(decimals).toLatin1();
    if (t.size() > width) return QByteArray(width, '*');
    return blanks(width - int(t.size())) + t;
}

PrintLine& PrintLine::text(int from, int to, const QString& t, bool right)
{
    const int width = to - from + 1;
    QByteArray b = right ? lastBytes(t, width) : cp(cp949::left(t, width));
    if (right) b = blanks(width - int(b.size())) + b;
    // As many bytes are replaced as are put in, so the line keeps its length and later columns
    // stay in place. A left-justified text shorter than its field leaves the rest of the field as
    // it was.
    bytes_.replace(from - 1, b.size(), b);
    return *this;
}

PrintLine& PrintLine::number(int from, int to, const Decimal& v, int decimals)
{
    const QByteArray b = printNumber(v, to - from + 1, decimals);
    bytes_.replace(from - 1, b.size(), b);
    return *this;
}

// Any unit other than 2 is laid out as unit 1. firstPage is the number the first header prints;
// after that page_ holds the number of the next header.
BatchPrintWriter::BatchPrintWriter(int unit, const QDate& day, int kan, int firstPage, Sink sink)
    : unit_(unit), date_(day.toString(QStringLiteral("yyyy-MM-dd"))), kan_(kan), page_(firstPage), sink_(std::move(sink))
{
}

BatchPrintWriter::~BatchPrintWriter() { file_.close(); }

bool BatchPrintWriter::open(const QString& path)
{
    file_.setFileName(path);
    // The file is opened without QIODevice::Text, so the explicit CR LF pairs and the bare line
    // feed of loadTotal() reach the disk unchanged on every platform.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = file_.errorString();
        return false;
    }
    return true;
}

bool BatchPrintWriter::write(const QByteArray& bytes)
{
    // QFile buffers, so a full disk may show up only at the flush in close(). The sink gets a
    // piece only after the file has accepted it. Each piece is decoded by itself and must
    // therefore hold whole characters.
    if (file_.write(bytes) != bytes.size()) {
        error_ = file_.errorString();
        return false;
    }
    if (sink_) sink_(cp949::decode(bytes));
    return true;
}

QList<QByteArray> BatchPrintWriter::header() const
{
    const int width = unit_ == 2 ? 175 : 172;
    const int indent = unit_ == 2 ? 72 : 69;
    const QByteArray page = printNumber(Decimal::fromInt(page_), 4, 0);
    const QByteArray head = unit_ == 2 ? cp(QStringLiteral("출력일 : ")) : QByteArray("DATE : ");
    const QByteArray dated = head + date_.toLatin1();
    QByteArray line3 = dated + blanks(2) + cp(kGeneratedMark);
    // "PAGE :" and the four-byte page number take the last 10 bytes, and the blanks stretch to
    // them. For unit 1 the date and mark make 42 bytes, so 172 - 10 - 42 = 120 blanks follow. A
    // longer mark shortens the gap and leaves the page number in place.
    line3 += blanks(width - 10 - int(line3.size())) + "PAGE :" + page;
    return {blanks(indent) + kWideOn + cp(QStringLiteral("생산자료 리스트* ")) + kWideOff,
            blanks(indent) + QByteArray(30, '='),
            line3,
            QByteArray(width, '-'),
            cp(QString::fromUtf8(unit_ == 2 ? kHeader2 : kHeader1)),
            QByteArray(width, '-')};
}

// Reads the slots by their unit 1 names, so it fits unit 1 values only; in unit 2 the same index
// can be another material, as 5 is RC in one and S1 in the other. FA has no column, and the total
// is printed as the caller gives it, not added up here.
QByteArray BatchPrintWriter::setLine(const BatchValues& b) const
{
    using namespace slot;
    PrintLine l(137);
    l.text(10, 13, QStringLiteral("설정"));
    l.number(54, 58, b.set[G1], 0).number(61, 65, b.set[G2], 0).number(68, 72, b.set[G3], 0);
    l.number(75, 79, b.set[G4], 0).number(82, 86, b.set[G5], 0);
    l.number(88, 93, b.set[F], 1).number(95, 100, b.set[D], 1).number(102, 107, b.set[SMA], 0);
    l.number(109, 114, b.set[RC], 1).number(115, 121, b.set[AD], 2).number(123, 128, b.set[AP], 1);
    l.number(129, 137, b.setTotal, 1);
    return l.bytes();
}

QByteArray BatchPrintWriter::batchLine(const BatchValues& b) const
{
    using namespace slot;
    // Unit 2 columns that have no slot in BatchValues, such as ERA and W2, are printed as zero so
    // that the line still fills its titles.
    const Decimal zero;
    if (unit_ == 2) {
        PrintLine l(169);
        l.number(1, 4, Decimal::fromInt(b.runNumber), 0).text(6, 10, b.time).text(12, 15, b.code);
        l.text(16, 31, b.type, true).text(33, 36, b.car).number(37, 41, b.tonnes, 2);
        l.number(45, 50, b.generated[G1], 0).number(54, 59, b.generated[G2], 0).number(63, 68, b.generated[G3], 0);
        l.number(72, 77, b.generated[S1], 0).number(81, 86, b.generated[AP2], 1).number(91, 96, zero, 2);
        l.number(100, 105, b.generated[W1], 0).number(109, 114, zero, 0);
        l.number(119, 124, b.generated[F1], 0).number(128, 133, b.generated[F2], 0);
        for (int from : {137, 146, 155, 164}) l.number(from, from + 5, zero, 1);
        return l.bytes();
    }
    PrintLine l(167);
    l.number(1, 4, Decimal::fromInt(b.runNumber), 0).text(9, 13, b.time).text(16, 19, b.car).text(22, 25, b.code);
    l.text(28, 39, b.type, true).number(41, 45, b.tonnes, 1).number(50, 51, Decimal::fromInt(b.withinLoad), 0);
    l.number(54, 58, b.generated[G1], 0).number(61, 65, b.generated[G2], 0).number(68, 72, b.generated[G3], 0);
    l.number(75, 79, b.generated[G4], 0).number(82, 86, b.generated[G5], 0);
    l.number(88, 93, b.generated[F], 1).number(95, 100, b.generated[D], 1).number(102, 107, b.generated[SMA], 1);
    l.number(109, 114, b.generated[RC], 1).number(116, 121, b.generated[AD], 2).number(123, 128, b.generated[AP], 1);
    l.number(129, 137, b.total, 1);
    // First columns of the five temperatures, each three wide; the last one ends at 167, the width
    // of the line.
    const int at[5] = {141, 147, 153, 159, 165};
    for (int i = 0; i < 5; ++i) l.number(at[i], at[i] + 2, Decimal::fromInt(b.temperatures[i]), 0);
    return l.bytes();
}

QByteArray BatchPrintWriter::loadTotalLine(const LoadTotals& t) const
{
    using namespace slot;
    const Decimal zero;
    if (unit_ == 2) {
        PrintLine l(131);
        l.text(16, 20, QStringLiteral("TOTAL")).number(34, 39, t.tonnes, 2);
        l.number(41, 48, t.generated[G1], 0).number(50, 57, t.generated[G2], 0).number(59, 66, t.generated[G3], 0);
        l.number(68, 75, t.generated[S1], 0).number(77, 84, t.generated[AP2], 1).number(88, 94, zero, 2);
        l.number(96, 103, t.generated[W1], 0).number(105, 112, zero, 0);
        l.number(115, 122, t.generated[F1], 0).number(124, 131, t.generated[F2], 0);
        return l.bytes();
    }
    // For unit 1 the material fields begin a column earlier than in batchLine() but end in the
    // same one, as G1 does with 53-58 against 54-58. Sums get an extra digit and still line up
    // under the batches.
    PrintLine l(137);
    l.text(9, 13, QStringLiteral("TOTAL")).number(41, 45, t.tonnes, 1).number(48, 51, Decimal::fromInt(t.lastWithinLoad), 0);
    l.number(53, 58, t.generated[G1], 0).number(60, 65, t.generated[G2], 0).number(67, 72, t.generated[G3], 0);
    l.number(74, 79, t.generated[G4], 0).number(81, 86, t.generated[G5], 0);
    l.number(87, 93, t.generated[F], 1).number(94, 100, t.generated[D], 1).number(101, 107, t.generated[SMA], 1);
    l.number(108, 114, t.generated[RC], 1).number(115, 121, t.generated[AD], 2).number(122, 128, t.generated[AP], 1);
    l.number(129, 137, t.total, 1);
    return l.bytes();
}

bool BatchPrintWriter::batch(const BatchValues& b, bool first)
{
    // This is the only page check, made before a batch and never inside one. kan_ is therefore a
    // threshold, not a hard limit: with 60, a load starting at count 59 still adds its set line,
    // its batch and a two-line total and reaches 63. The form feed goes out only when another
    // batch follows.
    if (count_ >= kan_) {
        if (!write(QByteArray("\f\r\n"))) return false;
        count_ = 0;
    }
    if (count_ == 0) {
        QByteArray head;
        // The header is joined and written in one piece; the 6 added below is the number of lines
        // header() returns and must change with it. page_ moves on only after the header has
        // printed it.
        for (const QByteArray& line : header()) head += line + kCrLf;
        if (!write(head)) return false;
        count_ += 6;
        ++page_;
    }
    if (first) {
        if (unit_ != 2 && !write(setLine(b) + kCrLf)) return false;
        // The count advances for a load's first batch in both units, though only unit 1 prints a
        // set line.
        ++count_;
    }
    if (!write(batchLine(b) + kCrLf)) return false;
    ++count_;
    return true;
}

bool BatchPrintWriter::loadTotal(const LoadTotals& t)
{
    // The line feed ends the total line and the CR LF adds an empty one, hence the two lines
    // counted.
    if (!write(loadTotalLine(t) + QByteArray("\n\r\n"))) return false;
    count_ += 2;
    return true;
}

// Builds the whole closing block in memory and writes it once, after the last load total. It
// neither checks nor advances the line count, so the block continues on the current page however
// full that is, and its form feed ends the page.
bool BatchPrintWriter::dayTotals(const DayTotals& d)
{
    using namespace slot;
    const Decimal zero;
    const int width = unit_ == 2 ? 175 : 172;
    const QByteArray rule = QByteArray(width, '-') + kCrLf;
    const QByteArray dated = (unit_ == 2 ? cp(QStringLiteral("출력일 : ")) : QByteArray("DATE : ")) + date_.toLatin1();
    QByteArray out = kCrLf;
    out += blanks(69) + kWideOn + cp(unit_ == 2 ? QStringLiteral("생산일보 리스트") : QStringLiteral("일  합계 리스트")) +
           kWideOff + kCrLf;
    out += blanks(69) + QByteArray(30, '=') + kCrLf;
    out += dated + kCrLf + rule;
    out += QByteArray(unit_ == 2 ? kDayHeader2 : kDayHeader1) + kCrLf + rule;
    if (unit_ == 2) {
        PrintLine l(168);
        l.text(1, 12, QStringLiteral("       TOTAL")).number(20, 28, d.tonnes, 2);
        l.number(29, 42, d.sums[G1], 0).number(43, 56, d.sums[G2], 0).number(57, 70, d.sums[G3], 0);
        l.number(71, 84, d.sums[S1], 0).number(85, 98, d.sums[AP2], 1).number(99, 112, zero, 2);
        l.number(113, 126, d.sums[W1], 0).number(127, 140, zero, 0);
        l.number(141, 154, d.sums[F1], 0).number(155, 168, d.sums[F2], 0);
        out += l.bytes() + kCrLf + rule;
    } else {
        // Shared by the type rows and the day line, so that the sums stand under each other. x
        // moves every field left by that many columns: G1 is at 31-40 with 0 and at 30-39 with 1.
        const auto materials = [](PrintLine& l, const std::array<Decimal, 12>& s, int x = 0) {
            l.number(31 - x, 40 - x, s[G1], 0).number(41 - x, 50 - x, s[G2], 0).number(51 - x, 60 - x, s[G3], 0);
            l.number(61 - x, 70 - x, s[G4], 0).number(71 - x, 80 - x, s[G5], 0);
            l.number(81 - x, 90 - x, s[F], 1).number(91 - x, 100 - x, s[D], 1).number(101 - x, 110 - x, s[SMA], 1);
            l.number(111 - x, 120 - x, s[RC], 0).number(121 - x, 130 - x, s[AD], 2).number(131 - x, 140 - x, s[AP], 1);
        };
        for (const DayTotals::TypeRow& r : d.types) {
            PrintLine l(140);
            l.text(2, 14, r.type, true).number(15, 20, r.tonnes, 1);
            materials(l, r.sums);
            out += l.bytes() + kCrLf;
        }
        out += rule;
        // The corrected form is one byte shorter because its figures from G1 on, the total
        // included, stand one column further left.
        PrintLine l(d.corrected ? 151 : 152);
        l.number(13, 20, d.tonnes, 1);
        if (d.corrected) {
            l.text(25, 28, d.lastBatch, true);
            materials(l, d.sums, 1);
            l.number(140, 151, d.total, 1);
        } else {
            l.number(25, 29, Decimal::fromInt(d.batches), 0);
            materials(l, d.sums);
            l.number(141, 152, d.total, 1);
        }
        out += l.bytes() + kCrLf + rule;
    }
    out += '\f';
    return write(out);
}

bool BatchPrintWriter::shortClosing() { return write(QByteArray("\r\n\f")); }

bool BatchPrintWriter::close()
{
    // Flushing first brings out write errors still held back by the buffer. The error text is
    // fetched before the file is closed, since closing a QIODevice resets it. The destructor
    // closes too but reports nothing, so a caller that needs the outcome must call this.
    const bool ok = file_.flush();
    if (!ok) error_ = file_.errorString();
    file_.close();
    return ok;
}

}  // namespace process
