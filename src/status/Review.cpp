/*
 * Brings the plans and waybills of a period from the server into local tables and works on those
 * copies. rebuildReview() comes first, since sorting and copying waybills use the area it opens;
 * the position in the waybills is shared through so_pos, where 0 means no row. The totals are
 * summed from a plan cursor handed in. The pick functions turn a clicked column into the key of a
 * selection screen, and openSelectOnly() opens a screen with the select-only flag raised.
 */
#include "status/Review.h"

#include "context/RegistryKeys.h"
#include "masterdata/CarNumber.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/LocalData.h"
#include "shipment/DayTotals.h"

#include <QLocale>

namespace status {

namespace {

// The review's reads: the period views' own statements, into cursors of the review.
std::unique_ptr<tables::MemoryCursor> readPeriod(AppContext& ctx, const QString& alias, QString* error)
{
    // The statement takes its values from the program state, so the period must be stored there
    // before this is called.
    const shell::ViewDef* v = shell::viewByAlias(alias);
    std::unique_ptr<tables::MemoryCursor> rows;
    if (!v || ctx.sql().select(ctx.state.nhnd1, v->statement, shell::viewValues(ctx.state), rows) != sql::Done) {
        if (error) *error = ctx.sql().lastError(ctx.state.nhnd1);
        return nullptr;
    }
    return rows;
}

void closeAlias(tables::DataSession& data, const QString& alias)
{
    if (data.areaOf(alias) > 0) data.close(alias);
}

}  // namespace

std::optional<QDate> formDate(int year, int month, int day)
{
    const QDate d(year, month, day);
    // QDate also accepts years such as 24, so the range check holds the year to four digits; 30
    // February fails as invalid.
    if (!d.isValid() || year < 1000 || year > 9999) return std::nullopt;
    return d;
}

QString reviewRate(const Decimal& planned, const Decimal& shipped)
{
    // Nothing planned gives a fixed text and avoids a division by zero.
    if (planned <= Decimal()) return QStringLiteral("  0.0");
    // 60 shipped of 80 planned gives 6000 / 80, shown as " 75.0". Padding never cuts, so 1250.0
    // simply runs wider than five characters.
    return (shipped * Decimal(100, 0)).dividedBy(planned, 1).toString(1).rightJustified(5);
}

QString totalText(const Decimal& d) { return d.rounded(2).toString(2).rightJustified(8); }

ReviewTotals reviewTotals(const tables::Cursor& plans)
{
    ReviewTotals t;
    for (int recno : plans.visibleRecords())
        plans.readRecord(recno, [&](const tables::Cursor& p) {
            t.planned += p.number(u"ye");
            t.shipped += p.number(u"ch");
        });
    // Rounded before subtracting, so the remainder agrees with the figures shown: 10.004 and 4.006
    // become 10.00 and 4.01, leaving 5.99 and not 6.00. It goes negative when more was shipped
    // than planned.
    t.planned = t.planned.rounded(2);
    t.shipped = t.shipped.rounded(2);
    t.remaining = t.planned - t.shipped;
    t.rate = reviewRate(t.planned, t.shipped);
    return t;
}

bool rebuildReview(AppContext& ctx, const QDate& from, const QDate& to)
{
    ProgramState& s = ctx.state;
    // Stored first because both reads below take the period from here; it stays stored even when a
    // read fails.
    s.yy1 = from.year();
    s.mm1 = from.month();
    s.dd1 = from.day();
    s.yy2 = to.year();
    s.mm2 = to.month();
    s.dd2 = to.day();
    s.s_date.assign(from);
    s.e_date.assign(to);
    s.start_date = DateOrText::ofText(dateText(from));
    s.end_date = DateOrText::ofText(dateText(to));

    QString error;
    auto plans = readPeriod(ctx, QStringLiteral("y_nuge"), &error);
    auto waybills = plans ? readPeriod(ctx, QStringLiteral("A_송장누계"), &error) : nullptr;
    // Both reads must succeed before a local table is touched, so a failed read leaves the earlier
    // review open.
    if (!plans || !waybills) {
        ctx.prompter().tell(QString(), shipment::kDayReadFailed + QStringLiteral("\r\n") + error, prompt::Icon::Stop);
        return false;
    }
    tables::DataSession& data = ctx.data();
    const int current = data.currentArea();
    try {
        // The old aliases are closed before their files are written again. A failure after this
        // does not bring them back.
        for (const QString& a : {kReviewPlans, kReviewPlanSums, kReviewWaybills}) closeAlias(data, a);
        ctx.folder.makeFolder(u"YEDBF");
        ctx.folder.makeFolder(u"SODBF");
        tables::copyTo(*plans, ctx.folder.resolve(kReviewPlanTable));
        tables::copyTo(*waybills, ctx.folder.resolve(kReviewWaybillTable));
        data.openTable(0, kReviewPlans, ctx.folder.resolve(kReviewPlanTable)).goTop();
        // The plan table is opened a second time, which gives the sums a cursor with its own
        // position.
        data.openTable(kReviewPlanSumArea, kReviewPlanSums, ctx.folder.resolve(kReviewPlanTable)).goTop();
        tables::Table& song = data.openTable(kReviewWaybillArea, kReviewWaybills, ctx.folder.resolve(kReviewWaybillTable));
        song.goTop();
        s.so_pos = song.eof() ? 0 : song.recno();
    } catch (const tables::Error& e) {
        data.select(current);
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
        return false;
    }
    data.select(current);
    return true;
}

QString sortField(int header)
{
    // Headers count from 1, so 3 gives "scode"; a number outside 1 to 8 gives an empty name.
    static const char* fields[] = {"cono", "code", "scode", "saho", "hcode", "hyun", "time", "cno"};
    return header >= 1 && header <= 8 ? QString::fromLatin1(fields[header - 1]) : QString();
}

void sortWaybills(AppContext& ctx, int header)
{
    tables::Cursor* song = ctx.data().area(kReviewWaybills);
    if (!song) return;
    const int kept = song->eof() ? 0 : song->recno();
    const QString field = sortField(header);
    if (!field.isEmpty()) {
        // The first two fields are sorted as numbers padded to ten places, since as plain text
        // "10" would come before "9".
        const bool numeric = header <= 2;
        song->setOrder([field, numeric](const tables::Cursor& r) {
            return numeric ? QString::number(r.integer(field)).rightJustified(10) : r.text(field);
        });
    }
    // Only sorting by the first header stays on the same waybill; the others go to the top, as
    // does an unknown header, which leaves the order as it was.
    if (header == 1 && kept > 0) song->go(kept);
    else song->goTop();
    ctx.state.so_pos = song->eof() ? 0 : song->recno();
}

// The English locale groups thousands: 1234 gives "총 1,234 건".
QString rowCountText(int rows) { return QStringLiteral("총 ") + QLocale(QLocale::English).toString(rows) + QStringLiteral(" 건"); }

bool copyWaybillRow(AppContext& ctx)
{
    tables::Cursor* song = ctx.data().area(kReviewWaybills);
    if (!song || song->eof()) return false;
    if (!ctx.prompter().confirm(QStringLiteral("레코드추가"), QStringLiteral("현재 자료를 복사합니다. 진행할까요 ?"))) return false;
    QVariantMap values;
    // The values are gathered before the append, which makes the new record the current one.
    for (int i = 0; i < song->fieldCount(); ++i) values.insert(song->structure()[i].name, song->value(i));
    song->appendRecord(values);
    ctx.state.so_pos = song->recno();
    return true;
}

std::optional<QString> waybillPick(AppContext& ctx, tables::Cursor& row, int column)
{
    // Columns 15 and 17 open the same screen on the same field; 17 also sets moltal to 1. A column
    // not listed, or a row at the end, leaves the state untouched.
    static const struct {
        int column;
        const char* field;
        const QString* screen;
    } picks[] = {{3, "scode", &keys::clientDialog},   {5, "hcode", &keys::siteDialog},   {8, "cno", &keys::vehicleDialog},
                 {13, "gol", &keys::aggregateDialog}, {14, "simen", &keys::cementDialog}, {15, "bcode", &keys::mixPicker},
                 {17, "bcode", &keys::mixPicker}};
    if (row.eof()) return std::nullopt;
    for (const auto& p : picks) {
        if (p.column != column) continue;
        ProgramState& s = ctx.state;
        s.수정발행 = 1;
        s.임의발행 = 0;
        s.so_pos = row.recno();
        const QString field = QString::fromLatin1(p.field);
        s.look_code = row.fieldIndex(field) >= 0 ? row.text(field) : QString();
        if (column == 17) s.moltal = Decimal(1, 0);
        if (column == 8) {
            // Record 1 stands when the vehicle list is not open or holds no match; otherwise the
            // first match wins.
            s.car_recno = 1;
            if (tables::Cursor* cars = ctx.data().area(QStringLiteral("im_car"))) {
                const QString cno = s.look_code;
                for (int recno : cars->visibleRecords()) {
                    bool same = false;
                    cars->readRecord(recno, [&](const tables::Cursor& c) { same = masterdata::sameCarNumber(c.text(u"cno"), cno); });
                    if (same) {
                        s.car_recno = recno;
                        break;
                    }
                }
            }
        }
        return *p.screen;
    }
    return std::nullopt;
}

std::optional<QString> planPick(int column)
{
    // These are the plan list's own column numbers: the site is 4 here but 5 among the waybills.
    // No state is set.
    switch (column) {
    case 4: return keys::siteDialog;
    case 6: return keys::aggregateDialog;
    case 7: return keys::cementDialog;
    case 8: return keys::mixPicker;
    default: return std::nullopt;
    }
}

void openSelectOnly(AppContext& ctx, const QString& screen)
{
    // The destructor lowers the flag even when opening throws, so a later ordinary opening is not
    // left in select-only mode.
    struct Clear {
        DialogValues& d;
        ~Clear() { d.selectOnly = false; }
    } clear{ctx.dialogs};
    ctx.dialogs.selectOnly = true;
    ctx.screens.open(screen, ctx);
}

}  // namespace status
