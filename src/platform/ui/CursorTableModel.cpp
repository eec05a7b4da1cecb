/*
 * Serves a cursor's visible records to table views as rows and carries edits, delete marks and
 * appended records back to the cursor. reset() takes a snapshot of record numbers; data() then
 * reads a record when the view asks and writes it with formatValue(), leaving the record pointer
 * alone. Edits and delete marks move the pointer to their record and then put it back. The pointer
 * and a view's current row follow each other through setCurrentRow() and followCursor(), with
 * following_ stopping the echo.
 */
#include "platform/ui/CursorTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace ui {

namespace {

using tables::FieldType;

bool isNumeric(FieldType t)
{
    switch (t) {
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::Currency:
    case FieldType::Double: return true;
    default: return false;
    }
}

bool isDate(FieldType t) { return t == FieldType::Date || t == FieldType::DateTime; }

// Commas between the thousands of the whole part of "-1234567.50".
QString grouped(const QString& plain)
{
    qsizetype start = plain.startsWith(u'-') ? 1 : 0;
    qsizetype end = plain.indexOf(u'.');
    if (end < 0) end = plain.size();
    QString out = plain;
    // Steps left from the decimal point; i must stay above start so that no comma lands before the
    // first digit. In the example end is 8, so commas go in at 5 and then 2, giving -1,234,567.50,
    // while -123 stays as it is.
    for (qsizetype i = end - 3; i > start; i -= 3) out.insert(i, u',');
    return out;
}

// Drops trailing zero places (2.500 is 2.5).
Decimal shortest(Decimal d)
{
    while (d.scale() > 0 && d.units() % 10 == 0) d = Decimal(d.units() / 10, d.scale() - 1);
    return d;
}

QString trimText(const QString& s, Mask::Trim trim)
{
    switch (trim) {
    case Mask::Trim::Both: return s.trimmed();
    case Mask::Trim::Right: {
        qsizetype n = s.size();
        while (n > 0 && s[n - 1].isSpace()) --n;
        return s.left(n);
    }
    case Mask::Trim::None: break;
    }
    return s;
}

// The number a value holds; false when it holds none.
bool toNumber(const QVariant& v, Decimal& out)
{
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        out = v.value<Decimal>();
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: out = Decimal(v.toLongLong(), 0); return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        bool ok = false;
        // Ten fixed places round away binary noise before the trailing zeros go: 0.1 + 0.2 becomes
        // 0.3000000000 and then 0.3.
        out = Decimal::parse(QString::number(v.toDouble(), 'f', 10), &ok);
        if (ok) out = shortest(out);
        return ok;
    }
    default: {
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return false;
        bool ok = false;
        out = Decimal::parse(s, &ok);
        return ok;
    }
    }
}

QString formatDate(const QVariant& v, const QString& format)
{
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(format);
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(format);
    return {};
}

}  // namespace

// Number, Date and Clock masks fall back to the value's trimmed text when it does not fit them.
// Text and Auto leave the switch and are written by the value's own type, so a date under a Text
// mask still reads yyyy.MM.dd.
QString formatValue(const QVariant& value, const Mask& mask)
{
    if (!value.isValid() || value.isNull()) return {};
    switch (mask.kind) {
    case Mask::Kind::Number: {
        Decimal d;
        if (!toNumber(value, d)) return trimText(value.toString(), Mask::Trim::Both);
        const QString plain = d.toString(mask.decimals);
        return mask.grouping ? grouped(plain) : plain;
    }
    case Mask::Kind::Date: {
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return formatDate(value, mask.dateFormat);
        const QDate d = tables::coerce(tables::Field{QString(), FieldType::Date, 8, 0}, value).toDate();
        return d.isValid() ? d.toString(mask.dateFormat) : value.toString().trimmed();
    }
    case Mask::Kind::Clock: {
        const QString t = value.toString().trimmed();
        // 0930 becomes 09:30; a value of another length, such as 930, is shown as it is.
        return t.size() == 4 ? t.left(2) + u':' + t.mid(2) : t;
    }
    case Mask::Kind::Text:
    case Mask::Kind::Auto: break;
    }
    if (value.typeId() == QMetaType::QDate) return formatDate(value, QStringLiteral("yyyy.MM.dd"));
    if (value.typeId() == QMetaType::QDateTime) return formatDate(value, QStringLiteral("yyyy.MM.dd HH:mm:ss"));
    if (value.metaType() == QMetaType::fromType<Decimal>()) return value.value<Decimal>().toString();
    if (value.typeId() == QMetaType::Double) {
        Decimal d;
        return toNumber(value, d) ? d.toString() : QString::number(value.toDouble(), 'g', 15);
    }
    return trimText(value.toString(), mask.trim);
}

CursorTableModel::CursorTableModel(QObject* parent) : QAbstractTableModel(parent) {}

CursorTableModel::CursorTableModel(tables::Cursor* cursor, const QList<GridColumn>& columns, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor), columns_(columns)
{
    reset();
}

void CursorTableModel::setCursor(tables::Cursor* cursor)
{
    cursor_ = cursor;
    reset();
}

void CursorTableModel::setColumns(const QList<GridColumn>& columns)
{
    columns_ = columns;
    reset();
}

void CursorTableModel::setColumnEditable(int column, bool editable)
{
    if (column < 0 || column >= columns_.size() || columns_[column].editable == editable) return;
    columns_[column].editable = editable;
    if (!recnos_.empty()) emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void CursorTableModel::setColourRule(ColourRule rule)
{
    rule_ = std::move(rule);
    repaint();
}

void CursorTableModel::resolveFields()
{
    // fields_ always gets one entry per column, so a column number indexes both lists. An entry
    // left at -1 keeps data() from reading a value and makes flags() withhold editing.
    fields_.assign(columns_.size(), -1);
    if (!cursor_) return;
    for (int c = 0; c < columns_.size(); ++c)
        if (!columns_[c].field.isEmpty()) fields_[c] = cursor_->fieldIndex(columns_[c].field);
}

void CursorTableModel::reset()
{
    beginResetModel();
    resolveFields();
    // Cleared first, so that if visibleRecords() throws, the model ends the reset with no rows
    // instead of stale record numbers.
    recnos_.clear();
    try {
        if (cursor_) recnos_ = cursor_->visibleRecords();
    } catch (...) {
        // The begin and end calls must pair up even on failure, or attached views would stay in
        // the middle of a reset; the error still goes on to the caller.
        endResetModel();
        throw;
    }
    endResetModel();
    // A reset drops the view's current index, so the pointer's row is announced again, after
    // endResetModel(), when the new rows can be indexed.
    followCursor();
}

void CursorTableModel::repaint()
{
    if (!recnos_.empty() && !columns_.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

bool CursorTableModel::holds(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this && index.row() < int(recnos_.size()) &&
           index.column() < columns_.size();
}

int CursorTableModel::recnoOfRow(int row) const
{
    return row >= 0 && row < int(recnos_.size()) ? recnos_[row] : 0;
}

int CursorTableModel::rowOfRecno(int recno) const
{
    auto it = std::find(recnos_.begin(), recnos_.end(), recno);
    return it == recnos_.end() ? -1 : int(it - recnos_.begin());
}

int CursorTableModel::cursorRow() const
{
    return cursor_ && !cursor_->eof() ? rowOfRecno(cursor_->recno()) : -1;
}

void CursorTableModel::setCurrentRow(int row)
{
    // following_ is set while followCursor() moves the views. Without this check the view's answer
    // would come back here, go to the record again and emit currentRecordChanged for a move the
    // program made itself.
    if (following_ || !cursor_ || row < 0 || row >= int(recnos_.size())) return;
    cursor_->go(recnos_[row]);
    emit currentRecordChanged(recnos_[row]);
}

void CursorTableModel::followCursor()
{
    following_ = true;
    emit cursorRowChanged(cursorRow());
    following_ = false;
}

int CursorTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(recnos_.size());
}

int CursorTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

// Reads through readRecord(), which leaves the record pointer where it is, so painting does not
// change the current record. The caller has checked the cursor, row and field; a tables::Error
// raised here is caught in data().
QVariant CursorTableModel::cellValue(int row, int column) const
{
    QVariant v;
    cursor_->readRecord(recnos_[row], [&](const tables::Cursor& c) { v = c.value(fields_[column]); });
    return v;
}

QVariant CursorTableModel::data(const QModelIndex& index, int role) const
{
    if (!holds(index) || !cursor_) return {};
    const int row = index.row(), column = index.column();
    const GridColumn& col = columns_[column];
    const int field = fields_[column];
    if (col.deleteMark) {
        if (role == Qt::ToolTipRole) return col.toolTip;
        if (role != Qt::BackgroundRole) return {};
        return isMarkedDeleted(row) ? QVariant(QColor(Qt::black)) : QVariant();
    }
    try {
        if (col.recordNumber && (role == Qt::DisplayRole || role == Qt::EditRole)) return recnos_[size_t(row)];
        switch (role) {
        case Qt::DisplayRole:
            return field < 0 ? QString() : formatValue(cellValue(row, column), col.mask);
        case Qt::EditRole: {
            if (field < 0) return QString();
            // An editor starts from the number without commas, 1234567.50 and not 1,234,567.50,
            // with the mask's other settings kept.
            Mask plain = col.mask;
            plain.grouping = false;
            return formatValue(cellValue(row, column), plain);
        }
        case Qt::TextAlignmentRole: {
            Qt::Alignment a = col.alignment;
            // An explicit alignment wins, separately for each direction. Otherwise a Number mask,
            // or an Auto mask over a numeric field, aligns right; a numeric field under a Text
            // mask aligns left.
            if (!(a & Qt::AlignHorizontal_Mask)) {
                const bool number = col.mask.kind == Mask::Kind::Number ||
                                    (col.mask.kind == Mask::Kind::Auto && field >= 0 &&
                                     isNumeric(cursor_->structure()[field].type));
                a |= number ? Qt::AlignRight : Qt::AlignLeft;
            }
            if (!(a & Qt::AlignVertical_Mask)) a |= Qt::AlignVCenter;
            return QVariant::fromValue(a);
        }
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            if (!rule_) return {};
            CellColours colours;
            const int recno = recnos_[row];
            // The rule is called separately for background and foreground, each time with a read
            // of the record, so it should be cheap and give the same answer both times.
            cursor_->readRecord(recno, [&](const tables::Cursor& c) { colours = rule_(c, recno, column); });
            const QColor& colour = role == Qt::BackgroundRole ? colours.background : colours.foreground;
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        case Qt::ToolTipRole:
            return col.toolTip.isEmpty() ? QVariant() : QVariant(col.toolTip);
        default: return {};
        }
    } catch (const tables::Error&) {
        // A damaged record paints empty; reading it elsewhere reports the error.
        return {};
    }
}

QVariant CursorTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (headerRule_ && orientation == Qt::Horizontal && (role == Qt::ForegroundRole || role == Qt::FontRole))
        return headerRule_(section, role);
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section >= 0 && section < columns_.size() ? columns_[section].header : QVariant();
    return section + 1;
}

Qt::ItemFlags CursorTableModel::flags(const QModelIndex& index) const
{
    if (!holds(index)) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (columns_[index.column()].editable && fields_[index.column()] >= 0) f |= Qt::ItemIsEditable;
    return f;
}

bool CursorTableModel::isMarkedDeleted(int row) const
{
    if (!cursor_ || row < 0 || row >= int(recnos_.size())) return false;
    bool marked = false;
    try {
        cursor_->readRecord(recnos_[row], [&](const tables::Cursor& c) { marked = c.isDeleted(); });
    } catch (const tables::Error&) {
        return false;
    }
    return marked;
}

// deleteRecord() and recall() act on the record under the pointer, so the pointer goes to the
// row's record and is put back before deleteMarkChanged goes out. These moves bypass
// setCurrentRow(), so currentRecordChanged is not emitted for them.
bool CursorTableModel::toggleDeleteMark(int row)
{
    if (!cursor_ || row < 0 || row >= int(recnos_.size())) return false;
    const int recno = recnos_[row];
    const bool wasEof = cursor_->eof();
    const int keep = cursor_->recno();
    bool marked = false;
    try {
        cursor_->go(recno);
        marked = !cursor_->isDeleted();
        if (marked)
            cursor_->deleteRecord();
        else
            cursor_->recall();
        // A pointer that was at EOF is sent to one past the last record instead of to the saved
        // number.
        cursor_->go(wasEof ? cursor_->recordCount() + 1 : keep);
    } catch (const tables::Error& e) {
        if (!wasEof) {
            try {
                cursor_->go(keep);
            } catch (const tables::Error&) {
                // the pointer stays where the failure left it
            }
        }
        return refuse(index(row, 0), e.message());
    }
    emit deleteMarkChanged(recno, marked);
    if (cursor_->visibleRecords() != recnos_)
        reset();  // the cursor hides deleted records
    else
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}

bool CursorTableModel::refuse(const QModelIndex& index, const QString& message)
{
    emit editRefused(index, message);
    return false;
}

// Typed text is checked before the pointer moves. Then the pointer goes to the edited record, the
// cursor takes the value, the store may reject it, and the pointer returns. Refusals after the
// first test are reported through refuse().
bool CursorTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !cursor_ || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int row = index.row(), field = fields_[index.column()];
    const tables::Field& f = cursor_->structure()[field];
    QVariant v = value;
    if (v.typeId() == QMetaType::QString) {
        const QString typed = v.toString().trimmed();
        if (check_) {
            const QString problem = check_(f, typed, index.column());
            if (!problem.isEmpty()) return refuse(index, problem);
        }
        if (isNumeric(f.type)) {
            QString digits = typed;
            // Grouping commas may be typed: 1,234 is passed on as 1234. Empty text skips the
            // number test and is handed to replace() as it is.
            digits.remove(u',');
            bool ok = true;
            if (!digits.isEmpty()) Decimal::parse(digits, &ok);
            if (!ok) return refuse(index, QStringLiteral("숫자가 아닙니다: %1").arg(typed));
            v = digits;
        } else if (isDate(f.type) && !typed.isEmpty()) {
            const QVariant d = tables::coerce(f, typed);
            if (f.type == FieldType::Date ? !d.toDate().isValid() : !d.toDateTime().isValid())
                return refuse(index, QStringLiteral("날짜가 아닙니다: %1").arg(typed));
        }
    }

    const int recno = recnos_[row];
    const bool wasEof = cursor_->eof();
    const int keep = cursor_->recno();
    auto restore = [&] { cursor_->go(wasEof ? cursor_->recordCount() + 1 : keep); };
    QVariant old;
    try {
        cursor_->go(recno);
        // Must be read before replace(), because the store is given the old value and a refused
        // edit writes it back.
        old = cursor_->value(field);
        cursor_->replace(field, v);
    } catch (const tables::Error& e) {
        restore();
        return refuse(index, e.message());
    }
    if (store_ && !store_(*cursor_, field, old)) {
        try {
            // The store gets a cursor it can move, so the record is found again before the old
            // value goes back.
            cursor_->go(recno);
            cursor_->replace(field, old);
        } catch (const tables::Error&) {
            // The store has said why; the record keeps what it took.
        }
        restore();
        return refuse(index, QString());
    }
    // Must come before reset(), whose followCursor() call would otherwise make the edited record
    // the view's current row.
    restore();

    // A new key or a value the filter drops moves or hides the row.
    if ((cursor_->hasOrder() || cursor_->hasFilter()) && cursor_->visibleRecords() != recnos_) {
        reset();
        return true;
    }
    // The whole row is refreshed, since the colour rule may read the changed field when it colours
    // other columns.
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    return true;
}

void bindGrid(QTableView* view, CursorTableModel* model)
{
    // Comes first because it gives the view the selection model that is connected below.
    view->setModel(model);
    auto layOut = [view, model] {
        const QList<GridColumn>& cols = model->columns();
        for (int i = 0; i < cols.size(); ++i) {
            view->setColumnWidth(i, cols[i].width);
            view->setColumnHidden(i, cols[i].hidden);
        }
    };
    layOut();
    QObject::connect(model, &QAbstractItemModel::modelReset, view, layOut);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
                     [model](const QModelIndex& current) {
                         if (current.isValid()) model->setCurrentRow(current.row());
                     });
    QObject::connect(model, &CursorTableModel::cursorRowChanged, view, [view, model](int row) {
        if (row < 0) {
            view->selectionModel()->clear();
            return;
        }
        // Keeps the column the user was in; with no current index column() is -1, which qMax turns
        // into 0.
        view->setCurrentIndex(model->index(row, qMax(0, view->currentIndex().column())));
    });
    QObject::connect(view, &QAbstractItemView::clicked, model, [model](const QModelIndex& index) {
        if (index.isValid() && index.column() < model->columns().size() &&
            model->columns()[index.column()].deleteMark)
            model->toggleDeleteMark(index.row());
    });
    model->followCursor();
}

// Qt calls slots in the order they were connected, so on a reset the handler of bindGrid() sets
// the designed widths first and this one then widens the columns that are too narrow. Connected
// the other way round, the widening would be overwritten.
void keepHeadersWhole(QTableView* view, CursorTableModel* model)
{
    auto fit = [view, model] {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString text = model->headerData(c, Qt::Horizontal).toString();
            const int wanted = view->horizontalHeader()->fontMetrics().horizontalAdvance(text) + 16;
            if (view->columnWidth(c) < wanted) view->setColumnWidth(c, wanted);
        }
    };
    fit();
    QObject::connect(model, &QAbstractItemModel::modelReset, view, fit);
}


void CursorTableModel::setHeaderRule(HeaderRule rule)
{
    headerRule_ = std::move(rule);
    if (!columns_.isEmpty()) emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
}

// The source values are copied out before appendBlank(), since replace() then writes to the new
// record under the pointer. Without carry, or with fromRow out of range, the list is empty and the
// record stays blank.
bool CursorTableModel::appendRow(int fromRow, bool carry)
{
    if (!cursor_) return false;
    QVariantList values;
    if (carry && fromRow >= 0 && fromRow < int(recnos_.size()))
        cursor_->readRecord(recnos_[size_t(fromRow)], [&](const tables::Cursor& c) {
            for (int f = 0; f < c.fieldCount(); ++f) values.append(c.value(f));
        });
    try {
        cursor_->appendBlank();
        for (int f = 0; f < int(values.size()); ++f) cursor_->replace(f, values[f]);
    } catch (const tables::Error& e) {
        emit editRefused(QModelIndex(), e.message());
        return false;
    }
    // Kept because rows are read anew below; under an order or a filter the new record may land on
    // a row other than the last, or on none.
    const int recno = cursor_->recno();
    reset();
    cursor_->go(recno);
    followCursor();
    return true;
}

namespace {

// The Down key on a grid's last row, outside an editor.
class AppendOnDown : public QObject {
public:
    AppendOnDown(QTableView* view, CursorTableModel* model, bool carry) : QObject(view), view_(view), model_(model), carry_(carry) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view_ && event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            const QModelIndex at = view_->currentIndex();
            // An empty grid has no current row but still takes the key, passing -1 so that nothing
            // is carried. Down with a modifier, or on an earlier row, goes on to the view.
            if (k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier &&
                (model_->rowCount() == 0 || (at.isValid() && at.row() == model_->rowCount() - 1))) {
                // Read before appendRow(), whose reset clears the view's current index;
                // followCursor() then falls back to column 0, and setCurrentIndex() below returns
                // to this column.
                const int column = at.isValid() ? at.column() : 0;
                if (model_->appendRow(at.isValid() ? at.row() : -1, carry_)) {
                    const int row = model_->cursorRow();
                    if (row >= 0) view_->setCurrentIndex(model_->index(row, column));
                }
                // The key is consumed even when the cursor refused the record, so the view does
                // not act on it as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView* view_;
    CursorTableModel* model_;
    bool carry_;
};

}  // namespace

void appendOnDown(QTableView* view, CursorTableModel* model, bool carry)
{
    view->installEventFilter(new AppendOnDown(view, model, carry));
}

}  // namespace ui
