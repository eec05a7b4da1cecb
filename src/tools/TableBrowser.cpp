/*
 * Runs the table browser's button operations on one table held open exclusively in a fixed work
 * area. exe picks the operation by caption, asks the user first where needed, then calls the
 * method that changes the table. Whatever alters rows, order or delete visibility ends in
 * rebuildMap, which renews both the vector of record numbers and the cursor opened under the map
 * alias. Positions are 1-based rows of that map, not record numbers, and the context's no_recno
 * mirrors the current record. The operations use table() unchecked, so load has to succeed before
 * they are called directly.
 */
#include "tools/TableBrowser.h"

#include "context/AppContext.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/KeyExpression.h"
#include "platform/tables/Table.h"
#include "shell/Frame.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace tools {

namespace {

bool isTableFile(const QString& path) { return QFileInfo(path).suffix().compare(u"dbf", Qt::CaseInsensitive) == 0; }

prompt::FileDialog tableDialog(const QString& folder)
{
    prompt::FileDialog d;
    d.folder = folder;
    d.extension = QStringLiteral("DBF");
    return d;
}

}  // namespace

void placeFrameAfterTool(AppContext& ctx)
{
    if (!ctx.frame) return;
    ctx.frame->place(0, 0, 715, 1018);
    ctx.frame->useDefaultMenu();
}

TableBrowser::TableBrowser(AppContext& ctx) : ctx_(ctx) {}

tables::Table* TableBrowser::table() const { return ctx_.data().table(kArea); }

int TableBrowser::recordCount() const
{
    const tables::Table* t = table();
    return t ? t->recordCount() : 0;
}

int TableBrowser::mapSize() const { return int(map_.size()); }

int TableBrowser::recordAt(int position) const
{
    // The empty map is handled first because std::clamp needs a range of at least 1..1. With 5
    // rows, position 0 gives row 1 and position 9 gives row 5.
    if (map_.empty()) return 0;
    return map_[std::clamp(position, 1, mapSize()) - 1];
}

int TableBrowser::positionOf(int recno) const
{
    // A linear search, since the map follows the grid's order and not the record numbers. A miss
    // yields mapSize() + 1, which recordAt brings back to the last row.
    const auto it = std::find(map_.begin(), map_.end(), recno);
    return int(it - map_.begin()) + 1;
}

void TableBrowser::goToPosition(int position)
{
    tables::Table* t = table();
    const int recno = recordAt(position);
    if (!t || recno == 0) return;
    t->go(recno);
    ctx_.state.no_recno = recno;
}

int TableBrowser::rowChanged(int recno)
{
    ctx_.state.no_recno = recno;
    return positionOf(recno);
}

QStringList TableBrowser::conditionItems() const
{
    QStringList items{kNone};
    if (const tables::Table* t = table())
        for (const tables::Field& f : t->structure()) items.append(f.name);
    return items;
}

int TableBrowser::pageTarget(int position, int delta, int count)
{
    // A jump past either end is dropped, not shortened: with 40 rows and a delta of 18, position
    // 12 goes to 30, but 30 stays at 30 because 48 is out of range.
    const int target = position + delta;
    return target < 1 || target > count ? position : target;
}

int TableBrowser::columnWidth(const tables::Field& f)
{
    // Dates count as 10 characters whatever width the field has. A width of 8 under the name CNO
    // gives 7 * 9 + 3 = 66 pixels; a width of 2 under a six-letter name gives 7 * 6 + 3 = 45.
    const int w = f.type == tables::FieldType::Date ? 10 : f.width;
    const int name = int(f.name.size());
    return w >= name ? 7 * (w + 1) + 3 : 7 * name + 3;
}

QString TableBrowser::widthListing() const
{
    QStringList lines;
    if (const tables::Table* t = table())
        for (const tables::Field& f : t->structure())
            lines.append(f.name.leftJustified(10, u'_') + u':' + QString::number(columnWidth(f)).rightJustified(3));
    return lines.join(u'\n');
}

// Fills the map from the table's present order and delete visibility and puts the table back on
// the record it was on. With no table open the map is empty and its cursor has no rows.
void TableBrowser::rebuildMap()
{
    tables::Table* t = table();
    map_.clear();
    if (t) {
        // The order without reading marks, then the marks in file order: read in the
        // order's sequence they would cost a file read each.
        const bool hide = t->hideDeleted();
        // Record numbers start at 1, so 0 can stand for end of file, where there is no record to
        // return to.
        const int at = t->eof() ? 0 : t->recno();
        t->setHideDeleted(false);
        std::vector<int> order = t->visibleRecords();
        t->setHideDeleted(hide);
        if (hide) {
            // One slot more than there are records, so that a record number indexes its own mark
            // directly; slot 0 stays unused.
            std::vector<char> deleted(t->recordCount() + 1, 0);
            for (int r = 1; r <= t->recordCount(); ++r) t->readRecord(r, [&](const tables::Cursor& c) { deleted[r] = c.isDeleted(); });
            std::erase_if(order, [&](int r) { return deleted[r] != 0; });
        }
        map_ = std::move(order);
        if (at > 0) t->go(at);
    }
    auto cursor = std::make_unique<tables::MemoryCursor>(tables::Structure{{QStringLiteral("_REC_CHK"), tables::FieldType::Numeric, 10, 0}});
    std::vector<QVariantList> rows;
    rows.reserve(map_.size());
    for (int r : map_) rows.push_back({QVariant::fromValue(Decimal(r, 0))});
    cursor->appendConvertedRows(std::move(rows));
    ctx_.data().open(ctx_.data().areaOf(kMapAlias), kMapAlias, std::move(cursor));
    // The session is left on the table's area, not on the map's.
    ctx_.data().select(kArea);
}

void TableBrowser::load(const QString& path)
{
    // The old table is closed before the open because pack, zap and the other reloads open the
    // same path again for exclusive use. path_ and _FileName change only after the open succeeds,
    // so a throw leaves them naming the previous file.
    ctx_.data().close(kArea);
    ctx_.data().openTable(kArea, kAlias, path, tables::OpenMode::Exclusive);
    ctx_.data().select(kArea);
    path_ = path;
    ctx_.state._FileName = path;
    rebuildMap();
    table()->goTop();
    ctx_.state.no_recno = table()->eof() ? 0 : table()->recno();
}

void TableBrowser::close()
{
    ctx_.data().close(kArea);
    ctx_.data().close(kMapAlias);
    map_.clear();
}

void TableBrowser::showDeleted(bool shown)
{
    ctx_.data().setHideDeleted(!shown);
    rebuildMap();
}

void TableBrowser::add()
{
    tables::Table* t = table();
    t->appendBlank();
    rebuildMap();
    t->goBottom();
    ctx_.state.no_recno = t->recno();
}

// Makes room by moving contents, not by ordering: everything from record v on moves up one record
// number and v becomes the blank row. With an empty map v is 0 and the appended blank is all that
// happens.
void TableBrowser::insertAt(int position)
{
    tables::Table* t = table();
    const int v = recordAt(position);
    t->appendBlank();
    const int n = t->recordCount();
    if (v > 0) {
        const int fields = t->fieldCount();
        // Runs from the end down so that no record is overwritten before it is copied. With 5
        // records and v = 3, the append makes n = 6 and the copies go 5 to 6, 4 to 5, 3 to 4.
        for (int r = n - 1; r >= v; --r) {
            t->go(r);
            QVariantList values;
            for (int f = 0; f < fields; ++f) values.append(t->value(f));
            bool deleted = false;
            t->readRecord(r, [&](const tables::Cursor& c) { deleted = c.isDeleted(); });
            t->go(r + 1);
            for (int f = 0; f < fields; ++f) t->replace(f, values[f]);
            // The delete mark moves with the values; recall is needed because the target may still
            // carry the mark of the record it held before.
            if (deleted) t->deleteRecord(); else t->recall();
        }
        // Record v still holds the values and mark already copied to v + 1, so both are cleared
        // here.
        t->go(v);
        for (int f = 0; f < fields; ++f) t->replace(f, tables::blankValue(t->structure()[f]));
        t->recall();
    }
    rebuildMap();
    t->go(v > 0 ? v : n);
    ctx_.state.no_recno = t->recno();
}

void TableBrowser::pack()
{
    table()->pack();
    // Packing can renumber records, so the file is reopened and the map built anew, starting at
    // the top.
    load(path_);
}

void TableBrowser::zap()
{
    table()->zap();
    load(path_);
}

void TableBrowser::sort(const QStringList& conditions)
{
    tables::Table* t = table();
    std::vector<tables::Cursor::KeyFunction> parts;
    for (const QString& c : conditions)
        if (!c.isEmpty() && c != kNone) parts.push_back(tables::compileKey(*t, c));
    if (parts.empty()) {
        t->setOrder(tables::Cursor::KeyFunction{});
    } else {
        // Part by part: a part that runs out sorts first (the separator is below any character).
        t->setOrder([parts](const tables::Cursor& c) {
            // The parts are captured by copy because the order outlives this call. Parts "A", "Z"
            // sort before "AB", "C": the separator after A is compared with B. Simply joined, "AZ"
            // would come after "ABC".
            QString key;
            for (const auto& p : parts) {
                key += p(c);
                key += QChar(0);
            }
            return key;
        });
    }
    rebuildMap();
    t->goTop();
    ctx_.state.no_recno = t->eof() ? 0 : t->recno();
}

void TableBrowser::copyTo(const QString& path) { tables::copyTo(*table(), path); }

int TableBrowser::appendFrom(const QString& path)
{
    auto source = tables::Table::open(path, tables::OpenMode::Shared);
    const int n = table()->appendFrom(*source);
    source.reset();
    load(path_);
    return n;
}

void TableBrowser::changeStructure(const tables::Structure& structure)
{
    try {
        table()->changeStructure(structure);
    } catch (...) {
        // Reloads on failure too, so the area, the map and no_recno match the file again before
        // the caller sees the error.
        load(path_);
        throw;
    }
    load(path_);
}

bool TableBrowser::choose()
{
    const QString path = ctx_.prompter().openFile(tableDialog(ctx_.folder.resolve(QStringLiteral("MADBF"))));
    if (path.isEmpty()) {
        // Cancelling ends the tool, even when a table is already loaded. A chosen file that is not
        // a DBF only leaves the current table as it is.
        ctx_.state.look_code = QStringLiteral("종료");
        return false;
    }
    if (!isTableFile(path)) return true;
    load(path);
    return true;
}

bool TableBrowser::exe(const QString& button)
{
    auto& p = ctx_.prompter();
    const auto ask = [&](const QString& title, const QString& text) { return p.confirm(title, text, prompt::Icon::Question); };
    if (button == u"DBF_선택") return choose();
    if (button == u"종료") {
        close();
        placeFrameAfterTool(ctx_);
        ctx_.state.look_code.clear();
        // showDeleted may have switched hiding off for the whole session, so it is switched on
        // again on leaving.
        ctx_.data().setHideDeleted(true);
        return false;
    }
    // Without a table only choosing one and ending the tool do anything; other captions are
    // ignored and the tool stays open.
    if (!table()) return true;
    if (button == u"추가") {
        if (ask(QStringLiteral("자료추가"), QStringLiteral("자료 추가 합니까?"))) add();
    } else if (button == u"사이추가") {
        // When the current record is not in the map, the last row's record is used, both in the
        // question and for the insertion.
        const int v = recordAt(positionOf(ctx_.state.no_recno));
        if (ask(QStringLiteral("자료추가"), QStringLiteral("자료를 %1사이에 추가 합니까?").arg(v))) insertAt(positionOf(ctx_.state.no_recno));
    } else if (button == u"Pack") {
        if (ask(QStringLiteral("자료정리"), QStringLiteral("자료 정리 합니까?"))) pack();
    } else if (button == u"Zap") {
        if (ask(QStringLiteral("자료삭제"), QStringLiteral("자료를 전부 삭제 합니까?"))) zap();
    } else if (button == u"정렬") {
        sort(conditions_);
    } else if (button == u"복사") {
        prompt::FileDialog d;
        d.title = QStringLiteral("OPEN");
        d.extension = QStringLiteral("DBF");
        d.defaultName = path_;
        const QString name = p.saveFile(d);
        if (!name.isEmpty()) copyTo(name);
        p.tell(QStringLiteral("확인"), name, prompt::Icon::Question);
    } else if (button == u"필드수정") {
        if (structureEditor_) {
            // Reopens the file before editing, so the dialog starts from the structure as stored.
            // A cancelled dialog then changes nothing.
            load(ctx_.state._FileName.isEmpty() ? path_ : ctx_.state._FileName);
            if (auto s = structureEditor_(table()->structure())) changeStructure(*s);
        }
    } else if (button == u"옮겨오기") {
        const QString from = p.openFile(tableDialog(ctx_.folder.root()));
        if (!from.isEmpty() && isTableFile(from)) appendFrom(from);
    }
    return true;
}

}  // namespace tools
