/*
 * Recomputes a batch's weighed total and rewrites a day's print file from the batch table.
 * rewritePrintFile() reads the visible records in order, joins neighbours with the same ptgr into
 * a load, and gives the writer each batch, a total after each load and the day's totals last. The
 * hogi value "2" has its own field order, rounding and totals; other values share the first set.
 * For those, loads are also summed by sno, which yields the day's type rows and refills the HAB
 * area.
 */
#include "process/BatchCorrection.h"

#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "process/BatchPrint.h"
#include "process/ProductionUnit.h"

#include <QFileInfo>

namespace process {
namespace {

// Places each set value counts with in the set total, by slot.
const int kSetRound1[12] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 2, 2};
// Slots follow setFields(), whose order depends on hogi. Slot 9 is "saa" here and counts with one
// place; in the table above slot 9 is "sfa" and counts with none.
const int kSetRound2[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2};

// The alias wins and the area number is the fallback; the result may be null, so callers test it.
tables::Cursor* areaOf(AppContext& ctx, int area, const QString& alias)
{
    tables::Cursor* c = ctx.data().area(alias);
    return c ? c : ctx.data().area(area);
}

}  // namespace

// Slot k must mean the same material here and in setFields(), because both are read with one
// index. Between the two lists "gvt" moves from slot 11 to slot 8. The lists are static, so the
// returned reference stays valid.
const QStringList& weighedFields(const QString& hogi)
{
    static const QStringList one{"g1", "g2", "g3", "g4", "g5", "sand", "gff", "gdd", "gaa", "gfa", "gae", "gvt"};
    static const QStringList two{"g1", "g2", "g3", "g4", "g5", "sand", "gff", "gdd", "gvt", "gaa", "gfa", "gae"};
    return hogi == u"2" ? two : one;
}

const QStringList& setFields(const QString& hogi)
{
    static const QStringList one{"sg1", "sg2", "sg3", "sg4", "sg5", "sssa", "sff", "sdd", "saa", "sfa", "sae", "svt"};
    static const QStringList two{"sg1", "sg2", "sg3", "sg4", "sg5", "sssa", "sff", "sdd", "svt", "saa", "sfa", "sae"};
    return hogi == u"2" ? two : one;
}

void recomputeBatchTotal(tables::Cursor& record, const QString& hogi)
{
    Decimal total;
    // Adds the unrounded values, so the total matches the twelve stored fields exactly.
    for (const QString& f : weighedFields(hogi)) total += record.number(f);
    record.replace(u"gtot", QVariant::fromValue(total));
}

// Any hogi other than "2" falls back to the table of "1".
QString correctionTable(const QString& hogi, const QDate& day) { return batchTableName(hogi == u"2" ? hogi : QStringLiteral("1"), day); }

bool rewritePrintFile(AppContext& ctx, tables::Cursor& batches, const std::function<void(const QString&)>& progress,
                      QString* error)
{
    using namespace slot;
    const QString hogi = ctx.state.hogi;
    const bool unit2 = hogi == u"2";
    const QDate day = ctx.state.ddate;
    int kan = 0;
    if (tables::Cursor* rand = areaOf(ctx, area::Rand, QStringLiteral("RAND1"))) {
        rand->goTop();
        kan = rand->integer(u"kan");
    }
    // Stays null for unit 2, so its HAB area is emptied just below but not filled again at the
    // end.
    tables::Cursor* hab = unit2 ? nullptr : areaOf(ctx, area::Hab, QStringLiteral("HAB"));
    if (tables::Cursor* h = areaOf(ctx, area::Hab, QStringLiteral("HAB"))) {
        if (auto* t = dynamic_cast<tables::Table*>(h)) t->zap();
    }
    const QString path = ctx.folder.resolve(printFileName(hogi, day));
    BatchPrintWriter print(unit2 ? 2 : 1, day, kan, 1);
    // Reads the writer's error when called, so it belongs directly after the step that failed. The
    // caller may pass a null error and then gets only the false.
    const auto failed = [&] {
        if (error)
            *error = QStringLiteral("%1 파일을 쓸 수 없습니다.\n%2").arg(QFileInfo(path).fileName(), print.error());
        return false;
    };
    if (!print.open(path)) return failed();

    const QStringList& wf = weighedFields(hogi);
    const QStringList& sf = setFields(hogi);
    // Field positions are looked up once here, so the loop does not search twelve set and twelve
    // weighed names for each record.
    std::array<int, 12> w{}, s{};
    for (int k = 0; k < 12; ++k) {
        w[size_t(k)] = batches.field(wf[k]);
        s[size_t(k)] = batches.field(sf[k]);
    }
    const int fBno = batches.field(u"bno"), fTime = batches.field(u"time"), fCno = batches.field(u"cno");
    const int fSno = batches.field(u"sno"), fType = batches.field(u"type"), fM3 = batches.field(u"m3");
    const int fOn4 = batches.field(u"on4"), fPtgr = batches.field(u"ptgr");
    const int temps[5] = {batches.field(u"gdon"), batches.field(u"ghon"), batches.field(u"gaon"), batches.field(u"grdon"),
                          batches.field(u"on1")};
    const int* roundTo = unit2 ? kSetRound2 : kSetRound1;

    struct HabRow {
        int sno;
        QString type;
        Decimal tonnes;
        std::array<Decimal, 12> sums{};
    };
    QList<HabRow> habRows;
    DayTotals day2;  // unit 2's day sums over every row
    const std::vector<int> rows = batches.visibleRecords();
    LoadTotals load;
    int loadSno = 0;
    QString loadType, lastBno;
    // Closes the running load: writes its total, adds it to the row of loadSno and clears the sums
    // for the next one. It must run before loadSno changes.
    const auto endLoad = [&]() -> bool {
        if (!print.loadTotal(load)) return false;
        // An empty table still gets one call after the loop; the test on rows keeps it from
        // creating a row for sno 0.
        if (!unit2 && !rows.empty()) {
            auto it = std::find_if(habRows.begin(), habRows.end(), [&](const HabRow& r) { return r.sno == loadSno; });
            if (it == habRows.end()) {
                habRows.append({loadSno, loadType, {}, {}});
                // append() may move the elements, so the iterator is taken anew.
                it = habRows.end() - 1;
            }
            it->tonnes += load.tonnes;
            for (int k = 0; k < 12; ++k) it->sums[size_t(k)] += load.generated[size_t(k)];
        }
        load = LoadTotals{};
        return true;
    };

    bool first = true;
    int current = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        BatchValues v;
        int ptgr = 0;
        batches.readRecord(rows[i], [&](const tables::Cursor& c) {
            v.runNumber = c.value(fBno).toString().trimmed().toInt();
            lastBno = c.value(fBno).toString().trimmed();
            v.time = c.value(fTime).toString().left(5);
            v.car = c.value(fCno).toString().trimmed();
            const int sno = c.integer(fSno);
            // An sno of 7 becomes "0007"; loadSno turns the text back into 7 below.
            v.code = QStringLiteral("%1").arg(sno, 4, 10, QLatin1Char('0'));
            v.type = c.value(fType).toString().trimmed();
            v.tonnes = c.number(fM3);
            v.withinLoad = c.integer(fOn4);
            for (int k = 0; k < 12; ++k) {
                v.set[size_t(k)] = c.number(s[size_t(k)]);
                // Set values are rounded one by one before they are added, while the weighed ones
                // are added as they are. With one place, 1.26 counts as 1.3 in setTotal but stays
                // 1.26 in its own slot.
                v.setTotal += v.set[size_t(k)].rounded(roundTo[k]);
                v.generated[size_t(k)] = c.number(w[size_t(k)]);
                v.total += v.generated[size_t(k)];
            }
            for (int k = 0; k < 5; ++k) v.temperatures[size_t(k)] = c.integer(temps[k]);
            ptgr = c.integer(fPtgr);
        });
        // Only neighbours are compared: ptgr 5, 5, 6, 5 makes three loads. first is needed because
        // current begins at 0, which could also be the first record's ptgr.
        const bool starts = first || ptgr != current;
        // The previous total has to be in the file before the new load's first batch, and its sums
        // must be filed before loadSno is replaced below.
        if (starts && !first && !endLoad()) return failed();
        if (starts) {
            loadSno = v.code.toInt();
            loadType = v.type;
        }
        current = ptgr;
        first = false;
        if (progress && !unit2) progress(QStringLiteral("%1 번 저장중...").arg(lastBno));
        if (!print.batch(v, starts)) return failed();
        load.tonnes += v.tonnes;
        load.lastWithinLoad = v.withinLoad;
        load.total += v.total;
        for (int k = 0; k < 12; ++k) load.generated[size_t(k)] += v.generated[size_t(k)];
        day2.tonnes += v.tonnes;
        for (int k = 0; k < 12; ++k) day2.sums[size_t(k)] += v.generated[size_t(k)];
    }
    // The loop ends a load only when the next one begins, so the last is still open here.
    if (!endLoad()) return failed();

    DayTotals totals;
    if (unit2) {
        totals = day2;
    } else {
        for (const HabRow& r : habRows) {
            DayTotals::TypeRow t;
            t.type = r.type;
            t.tonnes = r.tonnes;
            t.sums = r.sums;
            totals.types.append(t);
            totals.tonnes += r.tonnes;
            for (int k = 0; k < 12; ++k) totals.sums[size_t(k)] += r.sums[size_t(k)];
            if (hab) {
                QVariantMap rec{{QStringLiteral("sno"), r.sno}, {QStringLiteral("type"), r.type},
                                {QStringLiteral("m3"), QVariant::fromValue(r.tonnes)}};
                // Paired by slot with the first list of weighedFields(): "s1" receives "sand",
                // "vt1" receives "gvt". A change of that order has to be made here too.
                const char* f[12] = {"g1", "g2", "g3", "g4", "g5", "s1", "f1", "d1", "a1", "fa1", "ae1", "vt1"};
                for (int k = 0; k < 12; ++k) rec[QString::fromLatin1(f[k])] = QVariant::fromValue(r.sums[size_t(k)]);
                hab->appendRecord(rec);
            }
        }
        for (const Decimal& v : totals.sums) totals.total += v;
        totals.corrected = true;
        totals.lastBatch = lastBno;
    }
    // close() belongs to the test, so an error reported only on closing also makes the rewrite
    // fail.
    if (!print.dayTotals(totals) || !print.close()) return failed();
    return true;
}

}  // namespace process
