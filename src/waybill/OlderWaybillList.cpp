/*
 * Keeps corrections to one day's waybills consistent across the waybill file, a sorted working
 * copy of one plan, and the plan file. open() must succeed first, since it puts the files into the
 * areas the other calls reach. A load correction then runs through three calls in order:
 * enterLoadCell remembers the old load, enterTotalCell shifts the running total, and
 * leaveTotalCell carries it to the later trips. A car correction likewise needs enterCarCell
 * before carEntered. Edits collect plan numbers in changed_, and close() recomputes those plans
 * from their live waybills.
 */
#include "waybill/OlderWaybillList.h"

#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/EntityFilter.h"
#include "shell/ReadymixDayFiles.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace waybill {
namespace {

const QString kTitle = QStringLiteral("송장관리");
const QString kCorrected = QStringLiteral("수정");

// The one test of which waybills count: the copy, the plan sums and the corrected mark all use it,
// so they agree on which rows to leave out.
bool isLive(int chek) { return chek != 1 && chek != 5; }

QVariant dec(const Decimal& d) { return QVariant::fromValue(d); }

// The fields each file must have for the list to work on it.
const QStringList& waybillFields()
{
    static const QStringList f{"code", "cono", "scode", "saho", "hcode", "hyun", "bcode", "bhap", "lube", "nuge2",
                               "nuge1", "time", "cno", "name", "bno", "chek", "chek_cont", "법인코드"};
    return f;
}
const QStringList kPlanFields{"code", "ye", "ch", "jan", "nuge"};
const QStringList kCarFields{"cno", "name"};
const QStringList kCopyFields{"cono", "lube", "nuge2", "cno", "name", "chek", "chek_cont"};

// The looked-up index is dropped; the call is made for the error a missing field raises, which
// open() catches and reports with the file's name.
void requireFields(const tables::Cursor& c, const QStringList& fields)
{
    for (const QString& f : fields) c.field(f);
}

// A number as a key that sorts as the number does.
QString numberKey(const tables::Cursor& c, QStringView field)
{
    // The offset keeps small negative numbers in order as text: -1 gives 00099999, 0 gives
    // 00100000 and 12 gives 00100012. Without the padding, 9 would sort after 10.
    return QString::number(c.integer(field) + 100000).rightJustified(8, u'0');
}

// Sort keys by column; an empty function for a column that does not sort.
tables::Cursor::KeyFunction sortKey(int column)
{
    auto text = [](const char* f) {
        return [f](const tables::Cursor& c) { return c.text(QString::fromUtf8(f)); };
    };
    // The cases are positions in olderListColumns(), so a column inserted or moved there has to be
    // renumbered here too.
    switch (column) {
    case 0: return [](const tables::Cursor& c) { return numberKey(c, u"cono"); };
    case 1: return [](const tables::Cursor& c) { return numberKey(c, u"code"); };
    case 3: return text("scode");  // the client code, not the name
    case 5: return text("hcode");  // the site code
    case 6: return text("bcode");
    case 7: return text("bhap");
    case 11: return text("time");
    case 12: return text("cno");
    case 13: return text("name");
    case 14:
        return [](const tables::Cursor& c) {
            // Unit first, then the waybill number padded to four places, so that within one unit
            // number 9 comes before number 10.
            return c.text(u"bno") + QString::number(c.integer(u"cono")).rightJustified(4, u' ');
        };
    default: return {};
    }
}

}  // namespace

const QList<OlderListColumn>& olderListColumns()
{
    // The order is relied on elsewhere: sortKey() and the olderlist constants address columns by
    // position. The last six fields, GOL to MOLLUBE, are not among those open() requires, so their
    // absence does not stop the list from opening.
    static const QList<OlderListColumn> list{
        {QStringLiteral("송장No"), QStringLiteral("CONO")},     {QStringLiteral("예정No"), QStringLiteral("CODE")},
        {QStringLiteral("거래처No"), QStringLiteral("SCODE")},  {QStringLiteral("거래처명"), QStringLiteral("SAHO")},
        {QStringLiteral("현장No"), QStringLiteral("HCODE")},    {QStringLiteral("현장명"), QStringLiteral("HYUN")},
        {QStringLiteral("배합No"), QStringLiteral("BCODE")},    {QStringLiteral("배합명"), QStringLiteral("BHAP")},
        {QStringLiteral("출하량"), QStringLiteral("LUBE")},     {QStringLiteral("출하누계"), QStringLiteral("NUGE2")},
        {QStringLiteral("대수"), QStringLiteral("NUGE1")},      {QStringLiteral("시간"), QStringLiteral("TIME")},
        {QStringLiteral("차번"), QStringLiteral("CNO")},        {QStringLiteral("기사명"), QStringLiteral("NAME")},
        {QStringLiteral("호기"), QStringLiteral("BNO")},        {QStringLiteral("구 분"), QStringLiteral("chek_cont")},
        {QStringLiteral("골 재"), QStringLiteral("GOL")},       {QStringLiteral("시 멘 트"), QStringLiteral("SIMEN")},
        {QStringLiteral("몰탈"), QStringLiteral("MOLTAL")},     {QStringLiteral("몰탈No"), QStringLiteral("M_BCODE")},
        {QStringLiteral("몰탈배합"), QStringLiteral("M_BHAP")}, {QStringLiteral("몰탈량"), QStringLiteral("MOLLUBE")},
    };
    return list;
}

bool isListTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 4) return false;
    // Checking each character against 0 to 9 rejects signs and other scripts' digits before
    // toInt() sees them. 2359 passes, while 2400 and 1260 fail on the range test below.
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9') return false;
    return t.left(2).toInt() <= 23 && t.mid(2).toInt() <= 59;
}

OlderWaybillList::OlderWaybillList(AppContext& ctx) : ctx_(ctx) {}

OlderWaybillList::~OlderWaybillList()
{
    // Reached with open_ still set only when close() was not called. Just the copy's area and the
    // two flags are released here; the changed plans are recomputed in close() alone.
    if (!open_) return;
    ctx_.data().close(kCopyArea);
    ctx_.state.binsong1 = ctx_.state.binsong2 = false;
}

tables::Cursor* OlderWaybillList::waybills() const { return ctx_.data().area(kWaybillArea); }
tables::Table* OlderWaybillList::copy() const { return ctx_.data().table(kCopyArea); }
tables::Cursor* OlderWaybillList::plans() const { return ctx_.data().area(kPlanArea); }

bool OlderWaybillList::open()
{
    const WorkFolder& folder = ctx_.folder;
    const QDate today = ctx_.clock().today();
    struct Wanted {
        int area;
        QString alias;
        QString name;
        const QStringList* fields;
    };
    const QList<Wanted> wanted{
        {kWaybillArea, QStringLiteral("chul_song"), shell::waybillDayFile(today), &waybillFields()},
        {kPlanArea, QStringLiteral("chul_yejung"), shell::planDayFile(today), &kPlanFields},
        {kCarArea, QStringLiteral("im_car"), QString::fromLatin1(shell::kReadymixCars), &kCarFields},
    };
    // Every file is opened and checked before any area changes or anything is written.
    std::vector<std::unique_ptr<tables::Table>> opened(wanted.size());
    QString failing;
    try {
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            const Wanted& w = wanted[i];
            failing = w.name;
            const QString path = folder.resolve(w.name);
            if (!QFileInfo(path).isFile()) throw tables::Error(QStringLiteral("파일이 없습니다."), tables::errors::File);
            tables::Table* held = ctx_.data().table(w.area);
            // Canonical paths are compared so that two spellings of one file count as the same.
            // The table already held is checked for its fields and kept, not opened a second time.
            if (held && QFileInfo(held->path()).canonicalFilePath() == QFileInfo(path).canonicalFilePath()) {
                requireFields(*held, *w.fields);
                continue;  // the console's own area
            }
            opened[i] = tables::Table::open(path, tables::OpenMode::Shared);
            requireFields(*opened[i], *w.fields);
        }
        failing = QString::fromLatin1(shell::kWorkingCopy);
        // Only a missing working copy is created anew; an existing one is reused, as fillCopy()
        // empties it anyway.
        if (!folder.exists(failing)) shell::renewWorkingCopy(folder);
        auto copy = tables::Table::open(folder.resolve(failing), tables::OpenMode::Exclusive);
        requireFields(*copy, kCopyFields);
        // From here the tables move into their areas. The null entries are skipped, which leaves
        // the areas already in use untouched.
        for (qsizetype i = 0; i < wanted.size(); ++i)
            if (opened[i]) ctx_.data().open(wanted[i].area, wanted[i].alias, std::move(opened[i]));
        ctx_.data().open(kCopyArea, QStringLiteral("im_song"), std::move(copy));
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(kTitle, QStringLiteral("%1 파일을 열 수 없습니다.\n%2").arg(failing, e.message()),
                             prompt::Icon::Stop);
        return false;
    }
    open_ = true;
    jsuLube_ = Decimal();
    jsuCno_.clear();
    ctx_.state.binsong1 = ctx_.state.binsong2 = true;

    // The entity filter is given only the context, so the waybill area is selected before it runs.
    // It also has to come before goTop() and fillCopy(), which go by the records left visible.
    ctx_.data().select(kWaybillArea);
    shell::법인_filter(ctx_);
    tables::Cursor* w = waybills();
    w->goTop();
    // Record 0 stands for an empty list; follow(0) finds no copy row and leaves the copy at its
    // end.
    ctx_.state.now_recno = w->eof() ? 0 : w->recno();
    fillCopy();
    follow(ctx_.state.now_recno);
    return true;
}

// Rebuilds the copy from nothing: collects the live waybills of plan yyecode, sorts them, then
// appends them one by one. The copy's current record is lost, so callers that need a position call
// follow() afterwards.
void OlderWaybillList::fillCopy()
{
    tables::Table* c = copy();
    tables::Cursor* w = waybills();
    struct Row {
        int recno, trip, cono;
    };
    std::vector<Row> rows;
    for (int r : w->visibleRecords())
        w->readRecord(r, [&](const tables::Cursor& rec) {
            if (rec.integer(u"code") == ctx_.state.yyecode && isLive(rec.integer(u"chek")))
                rows.push_back({r, rec.integer(u"nuge1"), rec.integer(u"cono")});
        });
    // Trip number first, then waybill number: trip 2 no. 15, trip 1 no. 20 and trip 1 no. 18
    // become 18, 20, 15. leaveTotalCell() accumulates totals in this order, whatever order the
    // grid is sorted in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.trip != b.trip ? a.trip < b.trip : a.cono < b.cono; });
    c->zap();
    copyRows_.clear();
    static const QStringList copied{"code", "cono", "nuge1", "lube", "nuge2", "cno", "name", "chek", "chek_cont"};
    for (const Row& row : rows) {
        QVariantMap values;
        w->readRecord(row.recno, [&](const tables::Cursor& rec) {
            // Fields the copy lacks are passed over. That can only concern code and nuge1, because
            // open() requires the others.
            for (const QString& f : copied)
                if (c->fieldIndex(f) >= 0) values.insert(f, rec.value(f));
        });
        c->appendRecord(values);
        // Pushed together with each append, so that entry i always names the waybill behind copy
        // record i + 1. Adding or removing copy records anywhere else would break copyRowOf().
        copyRows_.push_back(row.recno);
    }
}

int OlderWaybillList::copyRowOf(int recno) const
{
    const auto it = std::find(copyRows_.begin(), copyRows_.end(), recno);
    return it == copyRows_.end() ? 0 : int(it - copyRows_.begin()) + 1;
}

void OlderWaybillList::follow(int recno)
{
    tables::Table* c = copy();
    if (!c) return;
    const int row = copyRowOf(recno);
    c->go(row > 0 ? row : c->recordCount() + 1);
}

void OlderWaybillList::cellStored(int recno, const QString& field, const QVariant& old)
{
    tables::Cursor* w = waybills();
    w->go(recno);
    // The waybill already holds the new plan number, so the old one is known only from the
    // argument. Case is ignored because the column list spells the field CODE.
    if (field.compare(u"code", Qt::CaseInsensitive) == 0) changed_.insert(old.toInt());
    changed_.insert(w->integer(u"code"));
    // The copy is the plan's live waybills as they now are.
    fillCopy();
    follow(recno);
}

void OlderWaybillList::markCorrected(int recno)
{
    tables::Cursor* w = waybills();
    w->go(recno);
    // A deleted or moved waybill keeps its status: marking it would count it again.
    if (!isLive(w->integer(u"chek"))) return;
    w->replace(u"chek", 3);
    w->replace(u"chek_cont", kCorrected);
    changed_.insert(w->integer(u"code"));
    if (const int row = copyRowOf(recno)) {
        tables::Table* c = copy();
        c->go(row);
        c->replace(u"chek", 3);
        c->replace(u"chek_cont", kCorrected);
    }
}

void OlderWaybillList::enterLoadCell(int recno)
{
    tables::Cursor* w = waybills();
    w->go(recno);
    if (w->eof()) return;
    // Taken before the edit, because the later steps need the difference between old and new load.
    // Zero is also the value for nothing remembered.
    jsuLube_ = w->number(u"lube");
    jsuRecno_ = recno;
}

void OlderWaybillList::enterTotalCell(int recno)
{
    // The remembered load belongs to the waybill it was taken from.
    if (jsuLube_.isZero() || recno != jsuRecno_) return;
    const int row = copyRowOf(recno);
    if (!row) return;
    tables::Cursor* w = waybills();
    w->go(recno);
    tables::Table* c = copy();
    c->go(row);
    // Only the change in load is applied: with an old load of 6.00, a new one of 7.50 and a total
    // of 30.00, the result is 31.50. The old total comes from the copy, the new load from the
    // waybill file.
    const Decimal total = (c->number(u"nuge2") - jsuLube_ + w->number(u"lube")).rounded(2);
    c->replace(u"nuge2", dec(total));
    w->replace(u"nuge2", dec(total));
}

void OlderWaybillList::leaveTotalCell(int recno)
{
    if (jsuLube_.isZero() || recno != jsuRecno_) return;
    tables::Cursor* w = waybills();
    w->go(recno);
    // An unchanged load ends here, so merely passing through the cells neither marks the waybill
    // nor touches later totals.
    if (w->eof() || w->number(u"lube") == jsuLube_) return;
    markCorrected(recno);
    changed_.insert(w->integer(u"code"));
    // Forgotten once used, so that entering the total cell again does not add the same change a
    // second time.
    jsuLube_ = Decimal();
    jsuRecno_ = 0;
    const int row = copyRowOf(recno);
    if (!row) return;

    // Carry forward: each later waybill of the plan gets the running total before it
    // plus its own load.
    tables::Table* c = copy();
    c->go(row);
    // Starts from the total enterTotalCell() stored. With 31.50 here and later loads of 6.00 and
    // 5.00, the following totals become 37.50 and 42.50, and the plan's ch gets 42.50.
    Decimal t = c->number(u"nuge2");
    for (int r = row + 1; r <= int(copyRows_.size()); ++r) {
        c->go(r);
        t = (t + c->number(u"lube")).rounded(2);
        c->replace(u"nuge2", dec(t));
        // Copy records count from 1 and copyRows_ from 0, hence r - 1.
        w->go(copyRows_[r - 1]);
        w->replace(u"nuge2", dec(t));
    }
    if (tables::Cursor* p = plans()) {
        const int plan = ctx_.state.yyecode;
        if (p->locate([plan](const tables::Cursor& rec) { return rec.integer(u"code") == plan; }))
            p->replace(u"ch", dec(t));
    }
    // The loop moved both cursors down the plan, so they are put back on the corrected waybill.
    c->go(row);
    w->go(recno);
}

void OlderWaybillList::timeEntered(int recno)
{
    markCorrected(recno);
    follow(recno);
}

void OlderWaybillList::enterCarCell(int recno)
{
    tables::Cursor* w = waybills();
    w->go(recno);
    jsuCno_ = w->eof() ? QString() : w->text(u"cno");
}

bool OlderWaybillList::carEntered(int recno, const QString& typed, QObject* host)
{
    ProgramState& s = ctx_.state;
    s.look_code = typed;
    const QString wanted = typed.trimmed();
    tables::Cursor* cars = ctx_.data().area(kCarArea);
    int matches = 0, first = 0;
    if (cars)
        for (int r : cars->visibleRecords())
            cars->readRecord(r, [&](const tables::Cursor& rec) {
                // Matches on the end of the number, so typing 34 finds 1234. Only the first match
                // is kept, as the starting point for the pick list.
                if (!rec.trimmed(u"cno").endsWith(wanted)) return;
                if (!matches++) first = r;
            });

    QString car, driver;
    // One match is taken at once, and several open the list at the first. With no match, four
    // characters are accepted as an unlisted car with a blank driver, while any other length opens
    // the list from the top.
    const bool pick = wanted.isEmpty() || matches >= 2 || (matches == 0 && wanted.size() != 4);
    if (pick) {
        int start = 0;
        if (cars) {
            if (matches >= 2 && !wanted.isEmpty()) {
                cars->go(first);
            } else {
                cars->goTop();
            }
            start = cars->eof() ? 0 : cars->recno();
        }
        s.car_recno = start;
        s.form_chk = host;
        s.isediting = false;
        s.head = 10;
        // Cleared first so that an earlier dialog's answer is not taken for this one. The answer
        // is read as soon as open() returns, so the dialog has to be finished by then.
        ctx_.dialogs.retval.clear();
        ctx_.screens.open(keys::vehicleDialog, ctx_);
        const QString result = ctx_.dialogs.retval;
        if (result.trimmed().isEmpty()) {
            // Nothing chosen: the waybill keeps the car it had.
            tables::Cursor* w = waybills();
            w->go(recno);
            // The cell may already have stored the typed text, so the number remembered by
            // enterCarCell() is written back and the copy rebuilt from it.
            if (!w->eof()) w->replace(u"cno", jsuCno_);
            fillCopy();
            follow(recno);
            return false;
        }
        // The answer holds the car number in its first four characters, one separator, and the
        // driver from the sixth on.
        car = result.left(4);
        driver = result.mid(5);
    } else if (matches == 0) {
        car = wanted;
    } else {
        cars->go(first);
        car = cars->text(u"cno");
        driver = cars->text(u"name");
    }

    tables::Cursor* w = waybills();
    w->go(recno);
    if (w->eof()) return false;
    w->replace(u"cno", car);
    w->replace(u"name", driver);
    if (const int row = copyRowOf(recno)) {
        tables::Table* c = copy();
        c->go(row);
        c->replace(u"cno", car);
        c->replace(u"name", driver);
    }
    // Compared without padding, so choosing the same car again refreshes the driver but does not
    // mark the waybill as corrected.
    if (car.trimmed() != jsuCno_.trimmed()) markCorrected(recno);
    follow(recno);
    return true;
}

bool OlderWaybillList::deleteWaybill(int recno)
{
    tables::Cursor* w = waybills();
    w->go(recno);
    if (w->eof()) return false;
    // Read before the key program runs, so the plan is known whatever that does to the record.
    const int plan = w->integer(u"code");
    ctx_.data().select(kWaybillArea);
    ctx_.programs.run(keys::deleteInput, ctx_, {QStringLiteral("7")});
    // Positioned again so the test below does not depend on where the program left the cursor. The
    // record's own deletion mark decides the result; if it is not set, nothing is noted as
    // changed.
    w->go(recno);
    if (!w->isDeleted()) return false;
    changed_.insert(plan);
    fillCopy();
    return true;
}

void OlderWaybillList::keyProgram(int code)
{
    // The program receives a code but no record, so the waybill area has to be the selected one
    // when it starts.
    ctx_.data().select(kWaybillArea);
    ctx_.programs.run(keys::deleteInput, ctx_, {QString::number(code)});
}

bool OlderWaybillList::sortBy(int column)
{
    tables::Cursor::KeyFunction key = sortKey(column);
    if (!key) return false;
    waybills()->setOrder(std::move(key));
    return true;
}

// Sums from zero instead of adjusting the stored figures, so repeating it does no harm. With ye
// 100 and live loads 6, 6 and 7.5 it stores ch 19.5, nuge 3 and jan 80.5; without live waybills ch
// and nuge become 0 and jan equals ye. Waybills hidden by a filter are not counted.
bool recomputeDayPlan(const tables::Cursor& waybills, tables::Cursor& plans, int code)
{
    Decimal shipped(0, 2);
    int trips = 0;
    for (int r : waybills.visibleRecords())
        waybills.readRecord(r, [&](const tables::Cursor& rec) {
            if (rec.integer(u"code") != code || !isLive(rec.integer(u"chek"))) return;
            shipped = (shipped + rec.number(u"lube")).rounded(2);
            ++trips;
        });
    if (!plans.locate([code](const tables::Cursor& rec) { return rec.integer(u"code") == code; })) return false;
    plans.replace(u"ch", dec(shipped));
    plans.replace(u"nuge", trips);
    plans.replace(u"jan", dec((plans.number(u"ye") - shipped).rounded(2)));
    return true;
}

void OlderWaybillList::recomputePlan(int code)
{
    tables::Cursor* w = waybills();
    tables::Cursor* p = plans();
    if (w && p) recomputeDayPlan(*w, *p, code);
}

void OlderWaybillList::close()
{
    if (!open_) return;
    ProgramState& s = ctx_.state;
    s.수정발행 = 0;
    s.임의발행 = 0;
    // Remembered first, because the redrawing below may select other areas.
    const int selected = ctx_.data().currentArea();
    // Done before the main screen's totals are refreshed, so that those can draw on the new plan
    // figures. As a set, changed_ gives each plan once, however many of its waybills were edited.
    for (int plan : changed_) recomputePlan(plan);
    if (ctx_.rodod) {
        ctx_.rodod->tot_yejung();
        ctx_.rodod->refreshVehiclePanel();
    }
    ctx_.data().select(selected);
    ctx_.data().close(kCopyArea);
    s.binsong1 = s.binsong2 = false;
    open_ = false;
}

void 거래처송장관리(AppContext& ctx)
{
    // Set before the screen opens so that the mode is in force from the start;
    // OlderWaybillList::close() sets it back to 0.
    ctx.state.수정발행 = 1;
    ctx.screens.open(keys::olderWaybillList, ctx);
}

}  // namespace waybill
