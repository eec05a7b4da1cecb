/*
 * Fills the numbered work areas a session runs on: database views are read into memory cursors,
 * then local tables are opened from the working folder. db_open and db_open1 drive this through
 * openAreas, which runs each opening as a step of the caller's StepRunner and stops at the first
 * that fails. Later, requery reads a view afresh and putViewRow patches one row into a view
 * already open. Views in areas 10 and 4 pass through `buffered`, so that the values read stay
 * apart from edits. The view definitions are static lists shared by all these paths.
 */
#include "shell/LocalData.h"

#include "common/Decimal.h"
#include "platform/sql/BufferedCommit.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/Frame.h"
#include "shell/LocalTables.h"
#include "shell/StateLookup.h"

namespace shell {
namespace {

using sql::Database;

// openAreas opens the views in this order. The ?names are filled in by viewValues. The "order by"
// list does double duty: putViewRow splits it at the commas to find where a new row belongs, so it
// has to stay at the end of the statement and hold plain column names; a direction word would keep
// a column from matching its field.
QList<ViewDef> buildViews()
{
    const Database S = Database::Sales, H = Database::Shipment;
    return {
        {10, QStringLiteral("chul_yejung"), QStringLiteral("예정"), H,
         QStringLiteral("select * from yejung where date = ?work_date order by hon, code")},
        {4, QStringLiteral("chul_song"), QStringLiteral("송장"), H,
         QStringLiteral("select * from songjang where date = ?work_date order by hon, cono")},
        {6, QStringLiteral("im_baehap"), QStringLiteral("배합"), S, QStringLiteral("select * from tovr140 order by d14_code")},
        {5, QStringLiteral("im_car"), QStringLiteral("차량"), H, QStringLiteral("select * from car order by cno")},
        {60, QStringLiteral("A_송장누계"), QStringLiteral("송장누계"), H,
         QStringLiteral("select * from songjang where date between ?s_date and ?e_date order by date, hon, cono")},
        {66, QStringLiteral("B_송장누계"), QStringLiteral("송장누계1"), H,
         QStringLiteral("select * from songjang where date between ?start_date1 and ?end_date1 order by date, hon, cono")},
        {116, QStringLiteral("y_nuge"), QStringLiteral("예정누계"), H,
         QStringLiteral("select * from yejung where date between ?s_date and ?e_date order by date, hon, code")},
        {117, QStringLiteral("y_nuge1"), QStringLiteral("전체예정"), H,
         QStringLiteral("select * from yejung order by date, hon, code")},
        {7, QStringLiteral("im_ger"), QStringLiteral("거래처"), S, QStringLiteral("select * from tovr110 order by d11_code")},
        {8, QStringLiteral("im_hyun"), QStringLiteral("현장"), S,
         QStringLiteral("select * from tovr165 order by d11_code, d16_code")},
        {155, QStringLiteral("sales"), QStringLiteral("담당자"), S, QStringLiteral("select * from tovr150 order by d15_code")},
        {20, QStringLiteral("k18a"), QStringLiteral("관수"), S, QStringLiteral("select * from K18A order by D18_ORDER")},
        {24, QStringLiteral("k31"), QStringLiteral("판매"), S,
         QStringLiteral("select * from tovr310 order by d31_date, d11_code, d16_code")},
    };
}

// `table` is the path in the working folder without its extension, which openLocal adds; openAreas
// also uses it as the name of the step.
struct LocalArea {
    int area;
    QString alias;
    QString table;
    tables::OpenMode mode;
};

// The local tables, in the order of opening; the views come before them.
const QList<LocalArea>& localAreas()
{
    static const QList<LocalArea> list{
        {1, QStringLiteral("ch_ip1"), QStringLiteral("madbf\\ch_ip1"), tables::OpenMode::Shared},
        {2, QStringLiteral("ch_ip2"), QStringLiteral("madbf\\ch_ip2"), tables::OpenMode::Shared},
        {9, QStringLiteral("hoching"), QStringLiteral("MADBF\\HOCHING"), tables::OpenMode::Shared},
        {14, QStringLiteral("song_prt"), QStringLiteral("SODBF\\SONG_PRT"), tables::OpenMode::Shared},
        {18, QStringLiteral("song3_prt"), QStringLiteral("SODBF\\SONG3_PRT"), tables::OpenMode::Shared},
        {25, QStringLiteral("ondo"), QStringLiteral("MADBF\\ondo"), tables::OpenMode::Exclusive},
        {90, QStringLiteral("chul_seo"), QStringLiteral("TDBF\\SEO"), tables::OpenMode::Shared},
    };
    return list;
}

// The views whose rows are edited here and stored back (u_yejung, u_songjang, and with
// `edited` a screen's own, such as the order sheets): their cursors keep the values read apart from the changes. A text column read is only as
// wide as its longest value (an empty remark one byte), so its field gets the room of
// a full character field for what the operator types.
std::unique_ptr<tables::MemoryCursor> buffered(int area, std::unique_ptr<tables::MemoryCursor> rows, bool edited = false)
{
    // Other views are handed back as read, with their narrow columns.
    if (!edited && area != 10 && area != 4) return rows;
    tables::Structure wide = rows->structure();
    for (tables::Field& f : wide)
        if (f.type == tables::FieldType::Character) f.width = 254;
    // Each value converted once to its wide field (a text the same as the row before's
    // shares its converted string); the rows are taken as read.
    std::vector<QVariantList> values(size_t(rows->recordCount()));
    // One slot per column. A column holding A, A, B in three rows is converted twice: the second
    // row reuses the first row's result.
    std::vector<QVariant> before(size_t(wide.size())), converted(size_t(wide.size()));
    for (int r = 1; r <= rows->recordCount(); ++r) {
        rows->go(r);
        // Records count from 1, the vector from 0.
        QVariantList& row = values[size_t(r - 1)];
        row.reserve(wide.size());
        for (int f = 0; f < rows->fieldCount(); ++f) {
            QVariant v = rows->value(f);
            const size_t i = size_t(f);
            if (wide[f].type == tables::FieldType::Character && v.typeId() == QMetaType::QString) {
                // The slot starts as an invalid variant, so the type test forces a conversion for
                // the first text in a column.
                if (before[i].typeId() != QMetaType::QString || before[i].toString() != v.toString()) {
                    converted[i] = tables::coerce(wide[f], v);
                    // Moved after the conversion above has used the value; `v` must not be read
                    // past this point.
                    before[i] = std::move(v);
                }
                row.append(converted[i]);
            } else {
                row.append(tables::coerce(wide[f], v));
            }
        }
    }
    auto out = std::make_unique<sql::BufferedCursor>(wide);
    out->appendConvertedRows(std::move(values));
    // Taken once all rows are in, so the snapshot holds the values as read and later edits can be
    // told from them.
    out->snapshot();
    out->goTop();
    return out;
}

int handleOf(const ProgramState& s, Database db)
{
    switch (db) {
    case Database::Sales: return s.nhnd;
    case Database::Shipment: return s.nhnd1;
    // Leaves the switch for the common return, so `nhnd2` serves this database.
    case Database::Quality: break;
    case Database::Truck: return s.nhndtruck;
    case Database::Inventory: return s.nhnd3;
    }
    return s.nhnd2;
}

// The record number that a cursor's first visible row has; past the end when empty.
int firstRecno(tables::Cursor& c)
{
    c.goTop();
    // With 5 records and none visible this gives 6; with no records at all, 1.
    return c.eof() ? c.recordCount() + 1 : c.recno();
}

void openLocal(AppContext& ctx, const LocalArea& a)
{
    // Releases whatever the area held, so that an earlier opening here does not stand in the way
    // of an exclusive one.
    ctx.data().close(a.area);
    // An installation table is part of the station's set-up: a missing one is an error, never made here.
    const QString file = a.table + QStringLiteral(".DBF");
    if (!ctx.folder.exists(file)) throw tables::Error(QStringLiteral("%1 파일이 없습니다.").arg(file), tables::errors::File);
    // Done while the area is closed and before takeValues reads from this table.
    if (a.area == 9)
        if (const LocalTableDef* def = localTable(a.table)) addMissingFields(ctx.folder, *def);  // the designation texts came later
    tables::Table& t = ctx.data().openTable(a.area, a.alias, ctx.folder.resolve(file), a.mode);
    // The temperature table starts empty at every opening, which is why its entry asks for
    // exclusive use.
    if (a.area == 25) t.zap();
    t.goTop();
}

void takeValues(AppContext& ctx)
{
    ProgramState& s = ctx.state;
    if (tables::Cursor* plans = ctx.data().area(10)) {
        // firstRecno leaves the cursor on the first visible row, so the end test and the code on
        // the next line refer to that same row.
        s.grid3_rec = s.recpos = firstRecno(*plans);
        s.ccode = plans->eof() ? QString() : plans->trimmed(u"code");
    }
    if (tables::Cursor* cars = ctx.data().area(5)) s.car_recno = firstRecno(*cars);
    if (tables::Cursor* h = ctx.data().area(9)) {
        h->goTop();
        s.bp_cnt = h->number(u"배치수1");
        s.bp_cnt2 = h->number(u"배치수2");
        s.smixold = h->trimmed(u"mixold");
        s.smixnew = h->trimmed(u"mixnew");
        s.smixrecycle = h->trimmed(u"mixrecycle");
        s.srecycleqty = h->trimmed(u"recycleqty");
    }
}

// Once a step returns false, no further area is opened and the values are not taken; areas opened
// before it are left open here.
SetUp openAreas(AppContext& ctx, Frame& frame, const StepRunner& run)
{
    // Set before any area is opened, because goTop and the record numbers noted in takeValues
    // depend on which rows are visible.
    ctx.data().setHideDeleted(true);
    ctx.data().setLockRetries(1000);
    for (const ViewDef& v : localViews()) {
        const QString caption = openingCaption(v.area);
        // Shown before the step, so the operator sees what is being read while it runs. An area
        // without a caption keeps the previous one on display.
        if (!caption.isEmpty()) frame.setCaption(caption);
        bool ok = run(QStringLiteral("%1 (%2)").arg(v.view, v.alias), [&] {
            openView(ctx, v);
            // `buffered` returns these three as they come, without the rewind it gives to areas 10
            // and 4.
            if (v.area == 5 || v.area == 7 || v.area == 8) ctx.data().area(v.area)->goTop();
        });
        if (!ok) return SetUp::Abandoned;
    }
    for (const LocalArea& a : localAreas()) {
        const QString caption = openingCaption(a.area);
        if (!caption.isEmpty()) frame.setCaption(caption);
        if (!run(a.table, [&] { openLocal(ctx, a); })) return SetUp::Abandoned;
    }
    // Runs last because it reads from areas 10, 5 and 9.
    if (!run(QStringLiteral("db_open"), [&] { takeValues(ctx); })) return SetUp::Abandoned;
    if (ctx.data().area(90)) ctx.data().select(90);
    return SetUp::Opened;
}

}  // namespace

const QList<ViewDef>& localViews()
{
    static const QList<ViewDef> list = buildViews();
    return list;
}

// Ignores case and outer blanks in the name given. The local views are searched first, so a name
// in both lists yields the local definition. The pointer leads into a static list and stays valid
// for the rest of the run.
const ViewDef* viewByAlias(const QString& alias)
{
    for (const QList<ViewDef>* list : {&localViews(), &orderViews()})
        for (const ViewDef& v : *list)
            if (v.alias.compare(alias.trimmed(), Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

const QList<ViewDef>& orderViews()
{
    static const QList<ViewDef> list{
        {20, QStringLiteral("K18A"), QStringLiteral("관수주문서"), Database::Sales,
         QStringLiteral("select * from K18A order by D18_ORDER")},
        {19, QStringLiteral("K17A"), QStringLiteral("민수주문서"), Database::Sales,
         QStringLiteral("select * from K17A order by D17_ORDER")},
    };
    return list;
}

const ViewDef* viewNamed(const QString& name)
{
    for (const QList<ViewDef>* list : {&localViews(), &orderViews()})
        for (const ViewDef& v : *list)
            if (v.view.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

// The lookup holds a reference to the state, so the state must outlive it, and each value is read
// when the statement asks for it.
sql::Lookup viewValues(const ProgramState& state)
{
    return [&state](const QString& name) -> QVariant {
        const QString n = name.toLower();
        // Expects text such as 2024.03.05; anything that does not parse gives an invalid date.
        if (n == u"work_date") return QDate::fromString(state.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
        if (n == u"s_date") return state.s_date.date();
        if (n == u"e_date") return state.e_date.date();
        return stateValue(state, name);
    };
}

namespace {

void readView(AppContext& ctx, const ViewDef& v, bool edited)
{
    // The old rows go before the query runs, so a failed read leaves the area closed. requery does
    // the reverse and keeps them.
    ctx.data().close(v.area);
    const int handle = handleOf(ctx.state, v.database);
    std::unique_ptr<tables::MemoryCursor> rows;
    if (ctx.sql().select(handle, v.statement, viewValues(ctx.state), rows) != sql::Done)
        throw tables::Error(QStringLiteral("%1 자료를 읽을 수 없습니다: %2").arg(v.view, ctx.sql().lastError(handle)),
                            tables::errors::Database);
    ctx.data().open(v.area, v.alias, buffered(v.area, std::move(rows), edited));
}

}  // namespace

void openView(AppContext& ctx, const ViewDef& v) { readView(ctx, v, false); }
// Buffers the rows in whatever area the view names, not just in 10 and 4.
void openEditableView(AppContext& ctx, const ViewDef& v) { readView(ctx, v, true); }

// Reads a view again by its alias. The new cursor replaces the old one after the query has
// succeeded, so on an error code the rows already shown remain.
int requery(AppContext& ctx, const QString& alias)
{
    const ViewDef* v = viewByAlias(alias);
    if (!v) return sql::Failed;
    // The ready-mix console keeps local tables in these areas: the file is current.
    if (const int held = ctx.data().areaOf(v->alias); held > 0 && ctx.data().table(held)) return sql::Done;
    std::unique_ptr<tables::MemoryCursor> rows;
    const int r = ctx.sql().select(handleOf(ctx.state, v->database), v->statement, viewValues(ctx.state), rows);
    if (r != sql::Done) return r;
    // The alias may be open in an area other than the one in its definition; the fresh rows go
    // where it is now.
    int area = ctx.data().areaOf(v->alias);
    if (area <= 0) area = v->area;
    // The caller's current area is selected again after the open.
    const int current = ctx.data().currentArea();
    ctx.data().open(area, v->alias, buffered(v->area, std::move(rows)));
    ctx.data().select(current);
    return sql::Done;
}

namespace {

// The columns of a view's "order by", in order.
QStringList orderColumns(const ViewDef& v)
{
    const qsizetype at = v.statement.lastIndexOf(QStringLiteral("order by "), -1, Qt::CaseInsensitive);
    QStringList out;
    if (at < 0) return out;
    // 9 is the length of "order by ": the text "order by date, hon, code" yields date, hon and
    // code.
    for (const QString& c : v.statement.mid(at + 9).split(u',')) out << c.trimmed();
    return out;
}

// -1, 0, 1 as `a` sorts before, with or after `b`.
int compareValues(const QVariant& a, const QVariant& b)
{
    // Two decimals are compared by their own operator. Other pairs go to QVariant::compare, where
    // a result of Unordered counts as equal.
    if (a.typeId() == qMetaTypeId<Decimal>() && b.typeId() == qMetaTypeId<Decimal>()) {
        const Decimal x = a.value<Decimal>(), y = b.value<Decimal>();
        return x < y ? -1 : y < x ? 1 : 0;
    }
    const QPartialOrdering o = QVariant::compare(a, b);
    return o == QPartialOrdering::Less ? -1 : o == QPartialOrdering::Greater ? 1 : 0;
}

}  // namespace

// Brings one row into an open view without reading it all again. Where the view cannot be patched
// (not a memory cursor, empty, no date field, another day, an unknown key column) it falls back on
// requery. A changed row is found by `keys` and updated in place; a new one is inserted in sort
// order. `keys` needs at least one column for a change, since with none the first record would
// match.
int putViewRow(AppContext& ctx, const QString& alias, const QStringList& keys, const QVariantMap& row,
               const QDate& day, bool added)
{
    const ViewDef* v = viewByAlias(alias);
    if (!v) return sql::Failed;
    auto* view = dynamic_cast<tables::MemoryCursor*>(ctx.data().area(v->alias));
    if (!view || view->recordCount() == 0 || view->fieldIndex(u"date") < 0) return requery(ctx, alias);
    const int at = view->recno();
    // Record 1 alone is checked for the day, which is why an empty view was turned away above. The
    // position is put back before either way out.
    view->go(1);
    const bool sameDay = view->date(u"date") == day;
    view->go(at);
    if (!sameDay) return requery(ctx, alias);

    // Column names match without regard to case. An invalid variant means the caller gave no
    // value, which both uses below rely on.
    auto valueOf = [&](const QString& column) {
        for (auto it = row.begin(); it != row.end(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0) return it.value();
        return QVariant();
    };
    const tables::Structure& st = view->structure();
    if (!added) {
        std::vector<std::pair<int, QVariant>> keyValues;
        for (const QString& k : keys) {
            const int f = view->fieldIndex(k);
            if (f < 0) return requery(ctx, alias);
            // Converted to the field's type first, so that the search compares like with like.
            keyValues.emplace_back(f, tables::coerce(st[f], valueOf(k)));
        }
        for (int r = 1; r <= view->recordCount(); ++r) {
            view->go(r);
            bool same = true;
            for (const auto& [f, value] : keyValues)
                if (compareValues(view->value(f), value) != 0) {
                    same = false;
                    break;
                }
            if (!same) continue;
            // Columns the caller did not supply keep their present values.
            for (int f = 0; f < view->fieldCount(); ++f)
                if (const QVariant value = valueOf(st[f].name); value.isValid()) view->replace(f, value);
            view->go(at);
            return sql::Done;
        }
    }
    // Also reached for a change whose keys match no record; that row is then inserted like a new
    // one.
    QVariantList values;
    for (const tables::Field& f : st) {
        const QVariant value = valueOf(f.name);
        // The table's defaults: '' for text, 0 for numbers, no date.
        values << tables::coerce(f, value.isValid() ? value : f.type == tables::FieldType::Date ? QVariant() : tables::blankValue(f));
    }
    // The view is in its order; the new row goes behind every row that does not sort after it.
    std::vector<int> order;
    // Order columns that are not fields of the view are left out of the comparison.
    for (const QString& o : orderColumns(*v))
        if (const int f = view->fieldIndex(o); f >= 0) order.push_back(f);
    auto after = [&](int r) {  // record r sorts after the new row
        view->go(r);
        // The first column that differs decides. A full tie returns false, which sends the new row
        // behind its equals.
        for (int f : order)
            if (const int c = compareValues(view->value(f), values[f]); c != 0) return c > 0;
        return false;
    };
    // Binary search for the first record that sorts after the new row; `hi` starts one past the
    // end, which means append. With order values 1, 3, 3, 5 and a new 3, record 3 is not after it,
    // so lo becomes 4; record 4 is, so hi becomes 4, and the row goes in at 4.
    int lo = 1, hi = view->recordCount() + 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (after(mid)) hi = mid;
        else lo = mid + 1;
    }
    view->insertRow(lo, values);
    // The search moved the cursor, so it returns to the row it was on. If that was record 4 and
    // the insertion was at 4, the same row is now record 5.
    view->go(at >= lo ? at + 1 : at);
    return sql::Done;
}

QString openingCaption(int area)
{
    switch (area) {
    case 10: return QStringLiteral("예정 자료 초기화 작업중");
    case 4: return QStringLiteral("송장 자료 초기화 작업중");
    case 5: return QStringLiteral("차량 자료 초기화 작업중");
    case 7: return QStringLiteral("거래처 자료 초기화 작업중");
    case 8: return QStringLiteral("현장 자료 초기화 작업중");
    case 155: return QStringLiteral("담당자 데이터 확인중...");
    case 9: return QStringLiteral("기초 자료 초기화 작업중");
    case 14: return QStringLiteral("1호기 송장인쇄 자료 초기화 작업중");
    case 18: return QStringLiteral("임의 송장인쇄 자료 초기화 작업중");
    case 25: return QStringLiteral("온도 자료 초기화 작업중");
    default: break;
    }
    return {};
}

// Adds five numeric fields to each of nine tables. Every pair of table and field is a step of its
// own, 45 in all, and the first one that fails ends the work.
bool alterMixDesignTables(AppContext& ctx, const StepRunner& run)
{
    using tables::Field;
    using tables::FieldType;
    const QList<Field> added{
        {QStringLiteral("filler2"), FieldType::Numeric, 5, 1}, {QStringLiteral("era"), FieldType::Numeric, 5, 2},
        {QStringLiteral("water1"), FieldType::Numeric, 5, 0},  {QStringLiteral("water2"), FieldType::Numeric, 5, 0},
        {QStringLiteral("sand1"), FieldType::Numeric, 5, 0},
    };
    for (int n = 1; n <= 9; ++n) {
        const QString name = QStringLiteral("mdbf\\ascon%1.dbf").arg(n);
        for (const Field& f : added) {
            const bool ok = run(name, [&] {
                // Opened anew for each field, so the structure read below already includes the
                // fields added by earlier steps.
                auto table = tables::Table::open(ctx.folder.resolve(name), tables::OpenMode::Exclusive);
                if (table->fieldIndex(f.name) >= 0)
                    throw tables::Error(QStringLiteral("%1: %2 필드가 이미 있습니다.").arg(name, f.name));
                tables::Structure s = table->structure();
                Field upper = f;
                upper.name = f.name.toUpper();
                // Appended at the end, so the existing fields keep their positions.
                s.append(upper);
                table->changeStructure(s);
            });
            if (!ok) return false;
        }
    }
    return true;
}

SetUp db_open(AppContext& ctx, Frame& frame, const StepRunner& run)
{
    if (ctx.folder.exists(u"modi.txt")) {
        // Ended from the error box: the marker stays, so the next start alters again.
        if (!alterMixDesignTables(ctx, run)) return SetUp::Abandoned;
        // Erased after every step has succeeded. This start then ends with Altered and opens no
        // areas.
        ctx.folder.erase(u"modi.txt");
        ctx.prompter().tell(QStringLiteral("정리"), QStringLiteral("알터 완료"));
        return SetUp::Altered;
    }
    const SetUp r = openAreas(ctx, frame, run);
    // The title replaces the progress captions when everything is open; after an abandoned start
    // the caption of the last step remains.
    if (r == SetUp::Opened) frame.setCaption(ctx.state.tform7 + QStringLiteral(":: 아스콘 출하관리 시스템"));
    return r;
}

// Fills the title texts itself, before the areas are opened, and goes straight to openAreas
// without looking for the marker file that db_open checks.
SetUp db_open1(AppContext& ctx, Frame& frame, const StepRunner& run)
{
    const QString name = QStringLiteral("(주) Mirvol 아스콘");
    ctx.state.tform7 = QStringLiteral("  ") + name + u' ';
    ctx.state.tform9 = QStringLiteral("   ") + name + QStringLiteral("  ");
    ctx.state.tform10 = ctx.state.tform7;
    const SetUp r = openAreas(ctx, frame, run);
    if (r == SetUp::Opened) frame.setCaption(QStringLiteral("(주) Mirvol 아스콘 출하관리 시스템"));
    return r;
}

}  // namespace shell
