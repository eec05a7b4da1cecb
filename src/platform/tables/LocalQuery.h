#pragma once
// Queries over local cursors: a filter, groups, counts, exact decimal sums, least and
// greatest values, a group's first or last row, an order, into a memory cursor or a
// table file. Expressions are those of KeyExpression.h.
//
// Rows are read from the source's visible records (deleted ones hidden, its filter
// applied) in record-number order, or in the order of readOrder with ties kept in
// record-number order; a group's first and last row follow that order. Groups come out
// in the order of their keys unless orderBy says otherwise.
//
//   auto days = LocalQuery(waybills)
//                   .where([](const Cursor& c) { return c.integer(u"chek") != 1; })
//                   .readOrder({"time", "cono"})
//                   .groupBy({"cno", "name"})
//                   .select("cno").select("name").last("saho", "saho")
//                   .sum("출하량", "lube").count("회전수").min("m_time", "time")
//                   .orderBy({"m_time", "cno", "name"})
//                   .toCursor();
#include "platform/tables/Cursor.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace tables {

// Classic text rules.
// Compares two texts only as far as the shorter one goes: "abc" and "ab" are equal.
int compareShorter(QStringView a, QStringView b);
inline bool equalsShorter(QStringView a, QStringView b) { return compareShorter(a, b) == 0; }

enum class Aggregate {
    Last,       // the value of the group's last row (also a grouped or plain column)
    First,      // the value of the group's first row
    Count,      // rows in the group
    Sum,        // exact decimal sum, rounded to the column's places
    Min,
    Max,
    LastRecno,  // record number of the group's last row in the source
};

class LocalQuery {
public:
    explicit LocalQuery(const Cursor& source);

    // Keeps only the rows for which `condition` holds; it reads the row through the cursor.
    LocalQuery& where(Cursor::Predicate condition);
    // Key expressions the rows are read in; " DESC" after a key reverses it.
    LocalQuery& readOrder(const QStringList& keys);
    // Key expressions of the groups. Without them, a query with a count, sum, min or max
    // gives one row over all rows (also when there are none), otherwise one row per row.
    LocalQuery& groupBy(const QStringList& expressions);

    LocalQuery& column(const QString& name, Aggregate aggregate, const QString& expression = {});
    LocalQuery& select(const QString& name, const QString& expression = {}) { return column(name, Aggregate::Last, expression); }
    LocalQuery& first(const QString& name, const QString& expression) { return column(name, Aggregate::First, expression); }
    LocalQuery& last(const QString& name, const QString& expression) { return column(name, Aggregate::Last, expression); }
    LocalQuery& count(const QString& name) { return column(name, Aggregate::Count); }
    LocalQuery& sum(const QString& name, const QString& expression) { return column(name, Aggregate::Sum, expression); }
    LocalQuery& min(const QString& name, const QString& expression) { return column(name, Aggregate::Min, expression); }
    LocalQuery& max(const QString& name, const QString& expression) { return column(name, Aggregate::Max, expression); }
    LocalQuery& lastRecno(const QString& name) { return column(name, Aggregate::LastRecno); }

    // Field of the column added last (by default that of its expression; counts N(10);
    // sums a few digits wider than what they add; text expressions as wide as their
    // longest value in code-page-949 bytes).
    LocalQuery& as(FieldType type, int width, int decimals = 0);
    // The column added last orders the result but is not written out.
    LocalQuery& hidden();

    // Result column names; " DESC" after a name reverses it. Ties keep the group order.
    LocalQuery& orderBy(const QStringList& columns);

    // Runs the query. Throws Error on a bad expression, column or order name.
    std::unique_ptr<MemoryCursor> toCursor() const;
    // Runs the query into a new table file (an existing one is overwritten).
    void toTable(const QString& path) const;

private:
    struct Column {
        QString name;
        Aggregate aggregate = Aggregate::Last;
        QString expression;
        std::optional<Field> field;
        bool hidden = false;
    };
    const Cursor& source_;
    Cursor::Predicate where_;
    QStringList readOrder_;
    QStringList groupBy_;
    QList<Column> columns_;
    QStringList orderBy_;
};

// Inner join of two cursors on pairs of key expressions (left, right), compared as
// keys with trailing blanks ignored. The result has the left fields, then the right
// fields named in `rightFields` (empty: every right field whose name the left lacks),
// one row per matching pair in the left's record order, then the right's.
std::unique_ptr<MemoryCursor> join(const Cursor& left, const Cursor& right,
                                   const QList<std::pair<QString, QString>>& keys,
                                   const QStringList& rightFields = {});

}  // namespace tables
