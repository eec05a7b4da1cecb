/*
 * Prints the batches of one chosen scode, hcode and sno from a day's batch table.
 * buildClientList() reduces the table to one row per such combination and leaves that list open to
 * choose from. writeClientList() takes the choice, copies the matching batches to a table of their
 * own, has clientListText() turn them into pages and saves the result. Both open the batch table
 * in the same area and close it again before going on. Set, batch, load and day lines are built
 * separately but share their column edges, so a width changed in one must change in the others.
 */
#include "process/ClientList.h"

#include "platform/tables/DataSession.h"
#include "platform/tables/LocalQuery.h"
#include "platform/tables/Table.h"
#include "common/Cp949.h"
#include "process/BatchPrint.h"
#include "process/ProductionUnit.h"

#include <QFile>
#include <QFileInfo>

namespace process {
namespace {

const QByteArray kCrLf("\r\n");

QByteArray blanks(int n) { return QByteArray(n, ' '); }
QByteArray num(const Decimal& v, int width, int decimals) { return printNumber(v, width, decimals); }
QByteArray zeros(int v, int width)
{
    // Pads with zeros on the left, so 7 in four places gives 0007; a number with more digits than
    // the field gives asterisks, as printNumber() does.
    const QByteArray t = QByteArray::number(v).rightJustified(width, '0');
    return t.size() > width ? QByteArray(width, '*') : t;
}
QByteArray right(const QString& t, int width)
{
    // The last bytes are kept when the text is too long, so a long number loses its leading
    // digits. Conversion to Latin-1 suits digits and plain letters only.
    const QByteArray b = t.trimmed().toLatin1();
    return b.size() >= width ? b.right(width) : blanks(width - int(b.size())) + b;
}

const char* kHeader1 =
    "  NO.    DATE     TIME B.NO S.NO  TON   G1    G2    G3    G4    G5     AP      F      D    FA    RC     AE     VT"
    "    TOTAL   DC  HB  AP RDC RHB C.NO";
const char* kHeader2 =
    "  NO.    DATE     TIME B.NO S.NO  TON   G1    G2    G3    G4    G5     AP      F      D    RC     AE1     AE2"
    "     TOTAL   DC  HB  AP  RDC  RHB  C.NORC_D.T";

// Sums of a load and of the day, in this order.
enum Sum { Ton, G1, G2, G3, G4, G5, AP, F, D, FA, RC, AE, VT, TOT, AE1, AE2, Sums };
// Field names in the order of enum Sum, which indexes both this table and the sum arrays. A new
// sum needs its entry at the same place in both, before Sums, which serves as the count. G1 to G5
// must stay consecutive because loadLine() loops over them.
const char* kSumField[Sums] = {"m3", "g1", "g2", "g3", "g4", "g5", "gaa", "gff", "gdd", "gfa", "sand", "gae", "gvt", "gtot",
                               "gae1", "gae2"};

// A field the table lacks counts as 0. This lets the summing loop run over every name in kSumField
// for either unit, whichever of gae, gae1 and gae2 the table has.
Decimal numberOr0(const tables::Cursor& c, const char* field)
{
    const int f = c.fieldIndex(QString::fromLatin1(field));
    return f < 0 ? Decimal() : c.number(f);
}
int integerOr0(const tables::Cursor& c, const char* field)
{
    const int f = c.fieldIndex(QString::fromLatin1(field));
    return f < 0 ? 0 : c.integer(f);
}

QByteArray setLine(const tables::Cursor& c, bool unit1)
{
    const auto n = [&](const char* f) { return numberOr0(c, f); };
    // 28 blanks, four digits and 6 blanks put sno in columns 29-32 and G1 in 39-43, exactly where
    // batchLine() has them.
    QByteArray l = blanks(28) + zeros(integerOr0(c, "sno"), 4) + blanks(6);
    const char* g[5] = {"sg1", "sg2", "sg3", "sg4", "sg5"};
    Decimal total;
    for (int i = 0; i < 5; ++i) {
        if (i) l += ' ';
        l += num(n(g[i]), 5, 0);
        total += n(g[i]);
    }
    l += ' ' + num(n("saa"), 6, 1) + ' ' + num(n("sff"), 6, 1) + ' ' + num(n("sdd"), 6, 1);
    // The total is added up here from the set fields, not read from the table. For unit 2 sfa and
    // svt have no column of their own but still count when the table has them.
    total += n("saa") + n("sff") + n("sdd") + n("sfa") + n("sssa") + n("svt");
    if (unit1) {
        l += ' ' + num(n("sfa"), 5, 0) + ' ' + num(n("sssa"), 5, 0) + ' ' + num(n("sae"), 6, 2) + ' ' + num(n("svt"), 6, 2);
        total += n("sae");
    } else {
        l += ' ' + num(n("sssa"), 5, 0) + "  " + num(n("sae1"), 6, 2) + "  " + num(n("sae2"), 6, 2) + ' ';
        total += n("sae1") + n("sae2");
    }
    return l + num(total, 9, 2);
}

// Takes the date as ready text, because the caller passes ten blanks for the later batches of a
// load and the columns behind it must not move.
QByteArray batchLine(const tables::Cursor& c, bool unit1, const QByteArray& date)
{
    const auto n = [&](const char* f) { return numberOr0(c, f); };
    // The first five characters of the time are its hours and minutes when it is stored as
    // HH:MM:SS; a shorter text is padded to keep the columns.
    QByteArray l = right(c.text(u"bno"), 5) + ' ' + date + ' ' + c.text(u"time").left(5).toLatin1().leftJustified(5, ' ');
    l += blanks(3) + num(Decimal::fromInt(integerOr0(c, "on4")), 2, 0) + ' ' + zeros(integerOr0(c, "sno"), 4);
    // The tonnes field is three bytes wide with one decimal, so it holds up to 9.9.
    l += blanks(2) + num(n("m3"), 3, 1);
    for (const char* g : {"g1", "g2", "g3", "g4", "g5"}) l += ' ' + num(n(g), 5, 0);
    l += blanks(2) + num(n("gaa"), 5, 1) + ' ' + num(n("gff"), 6, 1) + ' ' + num(n("gdd"), 6, 1);
    if (unit1)
        l += ' ' + num(n("gfa"), 5, 0) + ' ' + num(n("sand"), 5, 0) + ' ' + num(n("gae"), 6, 2) + ' ' + num(n("gvt"), 6, 2);
    else
        l += ' ' + num(n("sand"), 5, 0) + "  " + num(n("gae1"), 6, 2) + "  " + num(n("gae2"), 6, 2) + ' ';
    l += num(n("gtot"), 9, 2);
    for (const char* t : {"gdon", "ghon", "gaon"}) l += ' ' + num(Decimal::fromInt(integerOr0(c, t)), 3, 0);
    l += ' ' + zeros(integerOr0(c, "grdon"), 3) + ' ' + zeros(integerOr0(c, "grhon"), 3);
    if (unit1) return l + ' ' + right(c.text(u"cno"), 4);
    return l + "  " + right(c.text(u"cno"), 4) + ' ' + zeros(integerOr0(c, "on1"), 3);
}

QByteArray loadLine(const std::array<Decimal, Sums>& s, bool unit1)
{
    // Each field takes in the blank that separates the columns in batchLine(): num(..., 6, 0) here
    // matches ' ' and a width of 5 there. The right edges agree, G1 ending at 43 and G5 at 67,
    // while the sums have room for one more digit.
    QByteArray l = blanks(32) + num(s[Ton], 5, 1);
    for (int g = G1; g <= G5; ++g) l += num(s[size_t(g)], 6, 0);
    l += num(s[AP], 7, 1) + num(s[F], 7, 1) + num(s[D], 7, 1);
    if (unit1) return l + num(s[FA], 6, 0) + num(s[RC], 6, 0) + num(s[AE], 7, 2) + num(s[VT], 7, 2) + num(s[TOT], 9, 2);
    return l + num(s[RC], 6, 0) + ' ' + num(s[AE1], 7, 2) + ' ' + num(s[AE2], 7, 2) + ' ' + num(s[TOT], 9, 2);
}

QByteArray dayLines(const std::array<Decimal, Sums>& s, bool unit1)
{
    // Day sums need more digits than the columns allow side by side, so neighbouring materials
    // alternate between two lines. Each still ends at the right edge of its column: G1 at 43 on
    // the second line, G2 at 49 on the first, G3 at 55 on the second. The blank counts follow from
    // those edges.
    QByteArray a = blanks(7) + "D.TOTAL" + blanks(16) + num(s[Ton], 7, 1) + blanks(5) + num(s[G2], 7, 0) + blanks(5) +
                   num(s[G4], 7, 0) + blanks(5) + num(s[AP], 8, 1) + blanks(6) + num(s[D], 8, 1);
    QByteArray b = blanks(36) + num(s[G1], 7, 0) + blanks(5) + num(s[G3], 7, 0) + blanks(5) + num(s[G5], 7, 0) + blanks(6) +
                   num(s[F], 8, 1);
    if (unit1) {
        a += blanks(5) + num(s[RC], 7, 0) + blanks(6) + num(s[VT], 8, 2);
        b += blanks(6) + num(s[FA], 7, 0) + blanks(5) + num(s[AE], 8, 2) + blanks(4) + num(s[TOT], 12, 2);
    } else {
        a += blanks(7) + num(s[AE1], 7, 2) + blanks(6) + num(s[TOT], 12, 2);
        b += blanks(6) + num(s[RC], 7, 0) + blanks(8) + num(s[AE2], 8, 2);
    }
    return a + kCrLf + b + kCrLf + '\f';
}

}  // namespace

bool buildClientList(AppContext& ctx)
{
    const QString hogi = ctx.state.hogi;
    const QString name = batchTableName(hogi, ctx.state.ddate);
    // Any earlier list is closed first, because its file is about to be written anew. It is also
    // gone when the day has no batch table and the function returns false.
    ctx.data().close(kClientListArea);
    if (!ctx.folder.exists(name)) return false;
    const QString listPath = ctx.folder.resolve(dataFolder(hogi) + QStringLiteral("chk_ger.dbf"));
    {
        tables::Table& batches = ctx.data().openTable(area::Records, QStringLiteral("dsdata"), ctx.folder.resolve(name));
        // One row comes out per distinct scode, hcode and sno; saho, hyun and type are taken from
        // the first batch of each group.
        tables::LocalQuery(batches)
            .groupBy({QStringLiteral("scode"), QStringLiteral("hcode"), QStringLiteral("sno")})
            .first(QStringLiteral("saho"), QStringLiteral("saho"))
            .first(QStringLiteral("hyun"), QStringLiteral("hyun"))
            .first(QStringLiteral("type"), QStringLiteral("type"))
            .select(QStringLiteral("scode"))
            .select(QStringLiteral("hcode"))
            .select(QStringLiteral("sno"))
            .toTable(listPath);
        ctx.data().close(area::Records);
    }
    ctx.data().openTable(kClientListArea, kClientListAlias, listPath).goTop();
    return true;
}

// Expects a table that already holds only the selected batches, since it prints every visible
// record. A load is a run of adjacent rows with the same ptgr; the same value coming back after
// another one starts a new load. With no rows the result is just the day lines with zeros, without
// a header.
QByteArray clientListText(tables::Cursor& records, int unit, const QDate& day, int kan)
{
    const bool unit1 = unit == 1;
    const QByteArray dateText = day.toString(QStringLiteral("yyyy.MM.dd")).toLatin1();
    QByteArray header = QByteArray(unit1 ? kHeader1 : kHeader2) + "  " + cp949::encode(kGeneratedMark);
    std::array<Decimal, Sums> load{}, total{};
    QByteArray out;
    int count = 0;
    bool dated = true;
    const std::vector<int> rows = records.visibleRecords();
    // Prints one batch and adds it to both the load and the day sums. Clearing dated makes the
    // date appear on the first batch of a load only.
    const auto batch = [&](int recno) {
        records.readRecord(recno, [&](const tables::Cursor& c) {
            out += batchLine(c, unit1, dated ? dateText : blanks(10)) + kCrLf;
            for (int s = 0; s < Sums; ++s) {
                const Decimal v = numberOr0(c, kSumField[s]);
                load[size_t(s)] += v;
                total[size_t(s)] += v;
            }
        });
        dated = false;
        ++count;
    };
    int current = 0;
    bool loadStart = true;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Checked once per pass, before anything is printed, so a page can run past kan by the
        // lines of one pass, and a load total can land on the page after its batches. With a kan
        // of 0 each pass starts a new page, the first one included.
        if (count >= kan) {
            out += "\f\r\n";
            count = 0;
        }
        if (count == 0) {
            out += header + kCrLf + kCrLf;
            // Two lines: the titles and the empty line under them.
            count += 2;
        }
        int ptgr = 0;
        records.readRecord(rows[i], [&](const tables::Cursor& c) { ptgr = integerOr0(c, "ptgr"); });
        // The first row of a load is printed here, later ones by the look-ahead below, so a pass
        // usually prints the row after its own. With ptgr 5, 5, 6 the first pass prints the set
        // line and rows 1 and 2, the second only the load total, and the third the set line, row 3
        // and its total.
        if (loadStart) {
            current = ptgr;
            records.readRecord(rows[i], [&](const tables::Cursor& c) { out += setLine(c, unit1) + kCrLf; });
            ++count;
            batch(rows[i]);
            loadStart = false;
        }
        int next = 0;
        const bool hasNext = i + 1 < rows.size();
        if (hasNext) records.readRecord(rows[i + 1], [&](const tables::Cursor& c) { next = integerOr0(c, "ptgr"); });
        if (hasNext && next == current) {
            batch(rows[i + 1]);
        } else {
            out += loadLine(load, unit1) + "\n\r\n";
            count += 2;
            // Only the load sums start again; total runs on to the day lines.
            load = {};
            dated = true;
            loadStart = true;
        }
    }
    return out + dayLines(total, unit1);
}

// A missing batch table is reported before a missing choice. On success r.end keeps the value
// ListResult starts with.
ListResult writeClientList(AppContext& ctx, const ClientSelection& selection)
{
    ListResult r;
    const QString hogi = ctx.state.hogi;
    const QString name = batchTableName(hogi, ctx.state.ddate);
    if (!ctx.folder.exists(name)) {
        r.end = ListEnd::NoBatchFile;
        return r;
    }
    if (!selection.chosen) {
        r.end = ListEnd::NotChosen;
        return r;
    }
    const QString selectionPath = ctx.folder.resolve(dataFolder(hogi) + QStringLiteral("ger_prt.dbf"));
    {
        tables::Table& batches = ctx.data().openTable(area::Records, QStringLiteral("dsdata"), ctx.folder.resolve(name));
        const int fs = batches.field(u"scode"), fh = batches.field(u"hcode"), fn = batches.field(u"sno");
        tables::copyTo(batches, selectionPath,
                       tables::CopyOptions{true,
                                           [&](const tables::Cursor& c) {
                                               // Both sides are trimmed because dBASE character
                                               // fields are padded with blanks to their full width.
                                               // All three keys must match, the same three that
                                               // buildClientList() groups by.
                                               return c.value(fs).toString().trimmed() == selection.scode.trimmed() &&
                                                      c.value(fh).toString().trimmed() == selection.hcode.trimmed() &&
                                                      c.integer(fn) == selection.sno;
                                           },
                                           {}});
        ctx.data().close(area::Records);
    }
    int kan = 0;
    // The area is looked up by alias first and by its number second. kan is read from the first
    // row, and this moves the record pointer of the shared area. If neither is open, kan stays 0.
    tables::Cursor* rand = ctx.data().area(QStringLiteral("RAND1"));
    if (!rand) rand = ctx.data().area(area::Rand);
    if (rand) {
        rand->goTop();
        kan = rand->integer(u"kan");
    }
    tables::Table& records = ctx.data().openTable(kSelectionArea, QStringLiteral("ger_prt"), selectionPath);
    r.bytes = clientListText(records, hogi == u"1" ? 1 : 2, ctx.state.ddate, kan);
    // The text is complete by now, so the selection table can go; records must not be used after
    // this.
    ctx.data().close(kSelectionArea);
    const QString listPath = ctx.folder.resolve(dataFolder(hogi) + QStringLiteral("g_super.txt"));
    QFile file(listPath);
    // The tests run left to right and stop at the first failure. The flush is needed because a
    // buffered write can succeed before the disk has taken the data. r.bytes stays filled even
    // when saving fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(r.bytes) != r.bytes.size() || !file.flush()) {
        r.end = ListEnd::WriteFailed;
        r.error = QStringLiteral("%1 파일을 쓸 수 없습니다.\n%2").arg(QFileInfo(listPath).fileName(), file.errorString());
    }
    return r;
}

}  // namespace process
