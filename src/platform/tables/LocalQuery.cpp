/*
 * Runs filter, group, aggregate and order queries over a cursor, and inner joins of two cursors,
 * entirely in memory. The builder methods only record what is asked; toCursor does the work: it
 * compiles all expressions first, copies the wanted values of each accepted record into rows,
 * folds those into groups if needed, converts the values to their result fields, then sorts and
 * drops hidden columns. Column i has the same index in the column list, the compiled columns, each
 * row's values and each group's accumulators until hidden columns go. Grouping and joining share
 * one key format, so two records belong together exactly when their joined key texts are equal.
 */
#include "platform/tables/LocalQuery.h"

#include "common/Cp949.h"
#include "platform/tables/KeyExpression.h"
#include "platform/tables/Table.h"

#include <QHash>

#include <algorithm>

namespace tables {
namespace {

struct OrderItem {
    QString expression;
    bool descending = false;
};

// Splits a trailing " DESC" off an order item: "m_time desc" gives "m_time" and true. Other text
// stays part of the expression, and a lone "DESC" is taken as a name because nothing precedes it.
OrderItem orderItem(const QString& item)
{
    QString s = item.trimmed();
    if (s.size() > 5 && s.right(5).compare(u" DESC", Qt::CaseInsensitive) == 0)
        return {s.left(s.size() - 5).trimmed(), true};
    return {s, false};
}

// Strips the blank character only; tabs and other white space count as text.
QString trimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}

// Group and join keys: the parts without trailing blanks, joined by a character no key holds.
QString joinedKey(const std::vector<Cursor::KeyFunction>& keys, const Cursor& c)
{
    QString out;
    for (const auto& k : keys) {
        out += trimRight(k(c));
        // The terminator after each part keeps the part borders in the key: "AB" + "C" and "A" +
        // "BC" would both read "ABC" without it. As the lowest character it also makes a shorter
        // part sort before a longer one that starts with it.
        out += QChar(u'\0');
    }
    return out;
}

bool isNumber(FieldType t)
{
    return t == FieldType::Numeric || t == FieldType::Float || t == FieldType::Integer ||
           t == FieldType::Currency || t == FieldType::Double;
}

// Brings the numeric forms a value may have to one exact type. Doubles are rounded to 6 places
// here, before they are added or compared; an invalid value becomes 0 through toLongLong.
Decimal toDecimal(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    if (v.typeId() == QMetaType::Double) return Decimal::fromDouble(v.toDouble(), 6);
    return Decimal(v.toLongLong(), 0);
}

// Order of two values of one column.
int compareValues(const QVariant& a, const QVariant& b)
{
    const QMetaType dec = QMetaType::fromType<Decimal>();
    if (a.metaType() == dec || b.metaType() == dec || a.typeId() == QMetaType::Int || a.typeId() == QMetaType::Double) {
        auto c = toDecimal(a) <=> toDecimal(b);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    switch (a.typeId()) {
    case QMetaType::QDate: {
        QDate x = a.toDate(), y = b.toDate();
        // An invalid date sorts before every valid one; two invalid ones are equal.
        if (x.isValid() != y.isValid()) return x.isValid() ? 1 : -1;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case QMetaType::QDateTime: {
        QDateTime x = a.toDateTime(), y = b.toDateTime();
        if (x.isValid() != y.isValid()) return x.isValid() ? 1 : -1;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case QMetaType::Bool: return int(a.toBool()) - int(b.toBool());
    // Trailing blanks don't count, so "A" and "A  " tie.
    default: return QString::compare(trimRight(a.toString()), trimRight(b.toString()), Qt::CaseSensitive);
    }
}

struct Compiled {
    Aggregate aggregate;
    std::function<QVariant(const Cursor&)> value;  // empty for counts and record numbers
    Field field;                                   // output field, named
    bool textFromValues = false;                   // width taken from the longest value
    bool hidden = false;
    bool asRead = false;                           // a source field's own value, already of its type
};

// Running state of one column in one group; which members matter depends on the column's
// aggregate.
struct Acc {
    QVariant value;
    Decimal sum;
    qint64 count = 0;
    bool has = false;
};

struct Group {
    QString key;
    std::vector<Acc> acc;
};

// One accepted source record, copied out so that sorting and grouping no longer need the cursor.
struct Row {
    int recno = 0;
    // Texts of the readOrder keys, one for each key and in the same sequence.
    std::vector<QString> order;
    QString key;
    QVariantList values;
};

}  // namespace

// An empty text equals every text. The relation is not transitive: "ab" equals "a" and "a" equals
// "ac", yet "ab" and "ac" differ, so it can't serve as a sort order or a hash key.
int compareShorter(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    int c = a.left(n).compare(b.left(n), Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Keeps a reference, not a copy: the source must live until the last toCursor or toTable call, and
// each run reads the records it has then.
LocalQuery::LocalQuery(const Cursor& source) : source_(source) {}

LocalQuery& LocalQuery::where(Cursor::Predicate condition)
{
    where_ = std::move(condition);
    return *this;
}

LocalQuery& LocalQuery::readOrder(const QStringList& keys)
{
    readOrder_ = keys;
    return *this;
}

LocalQuery& LocalQuery::groupBy(const QStringList& expressions)
{
    groupBy_ = expressions;
    return *this;
}

LocalQuery& LocalQuery::column(const QString& name, Aggregate aggregate, const QString& expression)
{
    Column c;
    c.name = name;
    c.aggregate = aggregate;
    // Without an expression the column's name doubles as one, which is how select("cno") reads the
    // field cno. Counts and record numbers never use it.
    c.expression = expression.trimmed().isEmpty() ? name : expression;
    columns_.append(c);
    return *this;
}

// Applies to the column added last, so it must directly follow that column's call; with no column
// yet it throws.
LocalQuery& LocalQuery::as(FieldType type, int width, int decimals)
{
    if (columns_.isEmpty()) throw Error(QStringLiteral("형식을 줄 열이 없습니다."));
    columns_.last().field = Field{columns_.last().name, type, width, decimals};
    return *this;
}

LocalQuery& LocalQuery::hidden()
{
    if (columns_.isEmpty()) throw Error(QStringLiteral("숨길 열이 없습니다."));
    columns_.last().hidden = true;
    return *this;
}

LocalQuery& LocalQuery::orderBy(const QStringList& columns)
{
    orderBy_ = columns;
    return *this;
}

// Compiles everything before reading a record, so a bad expression or order name throws even when
// the source is empty.
std::unique_ptr<MemoryCursor> LocalQuery::toCursor() const
{
    if (columns_.isEmpty()) throw Error(QStringLiteral("질의에 열이 없습니다."));

    // ---- compile
    std::vector<Compiled> cols;
    bool aggregates = false;
    for (const Column& c : columns_) {
        Compiled k;
        k.aggregate = c.aggregate;
        k.hidden = c.hidden;
        switch (c.aggregate) {
        case Aggregate::Count:
        case Aggregate::LastRecno: k.field = Field{c.name, FieldType::Numeric, 10, 0}; break;
        default: {
            ValueExpression e = compileValue(source_, c.expression);
            k.value = e.value;
            k.field = e.field;
            if (c.aggregate == Aggregate::Sum) {
                if (!isNumber(e.field.type))
                    throw Error(QStringLiteral("숫자가 아닌 식은 합할 수 없습니다: %1").arg(c.expression));
                // Leaves room for the total: an Integer field sums into N(15,0), a Numeric 8,2
                // into 12,2, and a Numeric 18,2 into 20,2 because of the cap. Currency and Double
                // keep their own field.
                if (e.field.type == FieldType::Integer) k.field = Field{{}, FieldType::Numeric, 15, 0};
                else if (e.field.type == FieldType::Numeric || e.field.type == FieldType::Float)
                    k.field = Field{{}, FieldType::Numeric, std::min(20, e.field.width + 4), e.field.decimals};
            }
            k.textFromValues = k.field.type == FieldType::Character && k.field.width == 0;
            // Only a bare source field without as() qualifies; its values can skip conversion
            // later. A sum is excluded because its total needs the widened field.
            k.asRead = c.aggregate != Aggregate::Sum && !c.field && source_.fieldIndex(c.expression.trimmed()) >= 0;
        }
        }
        if (c.aggregate == Aggregate::Count || c.aggregate == Aggregate::Sum || c.aggregate == Aggregate::Min ||
            c.aggregate == Aggregate::Max)
            aggregates = true;
        // A field given by as() wins over the derived one, and its width is kept rather than
        // measured from the values.
        if (c.field) {
            k.field = *c.field;
            k.textFromValues = false;
        }
        // Set last, since the fields chosen above carry another name or none.
        k.field.name = c.name;
        cols.push_back(std::move(k));
    }
    std::vector<Cursor::KeyFunction> readKeys;
    std::vector<bool> readDescending;
    for (const QString& item : readOrder_) {
        OrderItem o = orderItem(item);
        readKeys.push_back(compileKey(source_, o.expression));
        readDescending.push_back(o.descending);
    }
    std::vector<Cursor::KeyFunction> groupKeys;
    for (const QString& g : groupBy_) groupKeys.push_back(compileKey(source_, g));
    // First, Last and LastRecno don't cause grouping by themselves: without group keys or a count,
    // sum, min or max, each row read stays a result row.
    const bool grouped = !groupKeys.empty() || aggregates;

    std::vector<std::pair<int, bool>> resultOrder;  // column, descending
    for (const QString& item : orderBy_) {
        OrderItem o = orderItem(item);
        // Looks among all columns, hidden ones included, so a hidden column can order the result.
        // Of two columns with the same name the first is used.
        auto at = std::find_if(columns_.begin(), columns_.end(), [&](const Column& c) {
            return c.name.compare(o.expression, Qt::CaseInsensitive) == 0;
        });
        if (at == columns_.end()) throw Error(QStringLiteral("정렬할 열 %1이 없습니다.").arg(o.expression));
        resultOrder.emplace_back(int(at - columns_.begin()), o.descending);
    }

    // ---- read the rows
    std::vector<int> recnos = source_.visibleRecords();
    // Puts the records in record-number order whatever order the cursor lists them in; the stable
    // sort below relies on this for its ties.
    std::sort(recnos.begin(), recnos.end());
    std::vector<Row> rows;
    rows.reserve(recnos.size());
    for (int r : recnos) {
        source_.readRecord(r, [&](const Cursor& c) {
            // Leaves the callback for this record only; the loop goes on with the next.
            if (where_ && !where_(c)) return;
            Row row;
            row.recno = r;
            row.values.reserve(qsizetype(cols.size()));
            for (const auto& k : readKeys) row.order.push_back(k(c));
            if (!groupKeys.empty()) row.key = joinedKey(groupKeys, c);
            // Counts and record numbers get an empty placeholder, so that a value's index stays
            // its column's index.
            for (const Compiled& k : cols) row.values.append(k.value ? k.value(c) : QVariant());
            rows.push_back(std::move(row));
        });
    }
    if (!readKeys.empty())
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            for (size_t i = 0; i < readKeys.size(); ++i) {
                // Keys are compared as text, one after the other; a later key decides only when
                // all earlier ones are equal.
                int c = QString::compare(a.order[i], b.order[i], Qt::CaseSensitive);
                if (c != 0) return readDescending[i] ? c > 0 : c < 0;
            }
            return false;
        });

    std::vector<QVariantList> out;
    if (!grouped) {
        // One result row per row read: its values as they are.
        out.reserve(rows.size());
        for (Row& row : rows) {
            for (size_t i = 0; i < cols.size(); ++i)
                if (cols[i].aggregate == Aggregate::LastRecno) row.values[qsizetype(i)] = row.recno;
            out.push_back(std::move(row.values));
        }
    } else {
        // ---- groups
        std::vector<Group> groups;
        QHash<QString, int> groupOf;
        // Finds or creates the group of a key. The hash holds indexes because groups moves its
        // elements as it grows; for the same reason a returned reference is good only until the
        // next call.
        auto groupFor = [&](const QString& key) -> Group& {
            auto it = groupOf.constFind(key);
            if (it != groupOf.constEnd()) return groups[size_t(*it)];
            groupOf.insert(key, int(groups.size()));
            groups.push_back({key, std::vector<Acc>(cols.size())});
            return groups.back();
        };
        // Creates the single group in advance, so a query without group keys gives one row even
        // when no record passes, with a count of 0. Rows then carry an empty key and find this
        // group.
        if (groupKeys.empty()) groupFor(QString());
        for (const Row& row : rows) {
            Group& g = groupFor(row.key);
            for (size_t i = 0; i < cols.size(); ++i) {
                Acc& a = g.acc[i];
                const QVariant& v = row.values[qsizetype(i)];
                switch (cols[i].aggregate) {
                // Each row overwrites the one before, so the last in read order remains.
                case Aggregate::Last: a.value = v; break;
                case Aggregate::First:
                    if (!a.has) a.value = v;
                    break;
                case Aggregate::Count: break;
                case Aggregate::Sum: a.sum += toDecimal(v); break;
                case Aggregate::Min:
                    // The strict comparison keeps the earlier of two equal values, which shows for
                    // texts that differ only in trailing blanks.
                    if (!a.has || compareValues(v, a.value) < 0) a.value = v;
                    break;
                case Aggregate::Max:
                    if (!a.has || compareValues(v, a.value) > 0) a.value = v;
                    break;
                case Aggregate::LastRecno: a.value = row.recno; break;
                }
                // Must follow the switch: set earlier, First would never store a value and Min and
                // Max would compare with an empty one.
                a.has = true;
                ++a.count;
            }
        }
        if (!groupKeys.empty())
            std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
                return QString::compare(a.key, b.key, Qt::CaseSensitive) < 0;
            });

        // ---- result rows
        out.reserve(groups.size());
        for (const Group& g : groups) {
            QVariantList values;
            for (size_t i = 0; i < cols.size(); ++i) {
                const Acc& a = g.acc[i];
                switch (cols[i].aggregate) {
                case Aggregate::Count: values.append(QVariant::fromValue(Decimal(a.count, 0))); break;
                case Aggregate::Sum: values.append(QVariant::fromValue(a.sum)); break;
                default: values.append(a.has ? a.value : QVariant());
                }
            }
            out.push_back(std::move(values));
        }
    }
    for (size_t i = 0; i < cols.size(); ++i) {
        Compiled& k = cols[i];
        if (k.textFromValues) {
            int w = 1;
            // Measured over the result rows, so texts that grouping discarded don't widen the
            // field. The width is at least 1, even with no rows, and at most 254. It must be known
            // before the conversion below uses the field.
            for (const QVariantList& v : out) w = std::max(w, cp949::width(v[qsizetype(i)].toString()));
            k.field.width = std::min(254, w);
        }
        for (QVariantList& v : out) {
            QVariant& value = v[qsizetype(i)];
            // Values read straight from a field are kept, but an invalid one, as from a group
            // without rows, is still converted. This precedes the result sort, which therefore
            // compares values in their result type.
            if (!k.asRead || !value.isValid()) value = coerce(k.field, value);
        }
    }
    if (!resultOrder.empty())
        std::stable_sort(out.begin(), out.end(), [&](const QVariantList& a, const QVariantList& b) {
            for (const auto& [col, descending] : resultOrder) {
                int c = compareValues(a[col], b[col]);
                if (c != 0) return descending ? c > 0 : c < 0;
            }
            return false;
        });

    Structure structure;
    for (const Compiled& k : cols)
        if (!k.hidden) structure.append(k.field);
    auto result = std::make_unique<MemoryCursor>(structure);
    // The values have their fields' types by now.
    if (structure.size() != qsizetype(cols.size())) {
        for (QVariantList& v : out) {
            QVariantList shown;
            shown.reserve(structure.size());
            for (size_t i = 0; i < cols.size(); ++i)
                if (!cols[i].hidden) shown.append(std::move(v[qsizetype(i)]));
            v = std::move(shown);
        }
    }
    result->appendConvertedRows(std::move(out));
    result->goTop();
    return result;
}

void LocalQuery::toTable(const QString& path) const
{
    // The query finishes before copyTo is given the path, so a bad expression throws without the
    // file being touched.
    auto result = toCursor();
    copyTo(*result, path);
}

// Indexes the right side by key once, then looks up each left record. The keys of a pair are
// compared as text with only trailing blanks dropped, so number fields need equal widths and
// decimals: 42 is "   42" at width 5 but "     42" at width 7.
std::unique_ptr<MemoryCursor> join(const Cursor& left, const Cursor& right,
                                   const QList<std::pair<QString, QString>>& keys,
                                   const QStringList& rightFields)
{
    if (keys.isEmpty()) throw Error(QStringLiteral("연결할 키가 없습니다."));
    std::vector<Cursor::KeyFunction> leftKeys, rightKeys;
    for (const auto& [l, r] : keys) {
        leftKeys.push_back(compileKey(left, l));
        rightKeys.push_back(compileKey(right, r));
    }
    Structure structure = left.structure();
    std::vector<int> taken;
    // With no names given, right fields whose name the left already has are silently left out; a
    // clash among named fields throws instead.
    if (rightFields.isEmpty()) {
        for (int f = 0; f < right.fieldCount(); ++f)
            if (left.fieldIndex(right.structure()[f].name) < 0) taken.push_back(f);
    } else {
        for (const QString& name : rightFields) {
            if (left.fieldIndex(name) >= 0) throw Error(QStringLiteral("필드 이름이 겹칩니다: %1").arg(name));
            taken.push_back(right.field(name));
        }
    }
    for (int f : taken) structure.append(right.structure()[f]);

    std::vector<int> rightRecnos = right.visibleRecords();
    std::sort(rightRecnos.begin(), rightRecnos.end());
    // The right's values, converted to their result fields, one row after the other;
    // by key the rows that have it.
    std::vector<QVariant> rightValues;
    rightValues.reserve(rightRecnos.size() * taken.size());
    QHash<QString, std::vector<size_t>> matches;
    const qsizetype leftCount = left.fieldCount();
    for (int r : rightRecnos)
        right.readRecord(r, [&](const Cursor& c) {
            // Stores where this row's values begin in the flat list: with 3 fields taken, the
            // third right row starts at 6. It must come before the values are added. With no
            // fields taken, each match still counts and repeats the left row.
            matches[joinedKey(rightKeys, c)].push_back(rightValues.size());
            for (size_t k = 0; k < taken.size(); ++k)
                rightValues.push_back(coerce(structure[leftCount + qsizetype(k)], c.value(taken[k])));
        });

    auto result = std::make_unique<MemoryCursor>(structure);
    std::vector<int> leftRecnos = left.visibleRecords();
    std::sort(leftRecnos.begin(), leftRecnos.end());
    // Each side's values converted to their result fields once, however often they pair.
    std::vector<QVariant> cells;
    QVariantList mine;
    for (int r : leftRecnos)
        left.readRecord(r, [&](const Cursor& c) {
            auto it = matches.constFind(joinedKey(leftKeys, c));
            // A left record without a partner gives no row.
            if (it == matches.constEnd()) return;
            mine.clear();
            for (int f = 0; f < c.fieldCount(); ++f) mine.append(coerce(structure[f], c.value(f)));
            // Offsets were stored in right record order, so the pairs of one left record come out
            // in that order.
            for (size_t other : *it) {
                cells.insert(cells.end(), mine.cbegin(), mine.cend());
                cells.insert(cells.end(), rightValues.cbegin() + std::ptrdiff_t(other),
                             rightValues.cbegin() + std::ptrdiff_t(other + taken.size()));
            }
        });
    // The cells lie row after row without separators, each row being the left values and then the
    // taken right ones, exactly as many as the structure has fields.
    result->appendConvertedValues(std::move(cells));
    result->goTop();
    return result;
}

}  // namespace tables
