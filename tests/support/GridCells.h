#pragma once
// Reading a grid through its view's model, and the model checked while a test runs.
#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QFont>
#include <QHeaderView>
#include <QString>
#include <QTableView>

namespace gridcells {

inline int rows(const QAbstractItemView* v) { return v->model()->rowCount(); }
inline int columns(const QAbstractItemView* v) { return v->model()->columnCount(); }
inline QString cell(const QAbstractItemView* v, int row, int column)
{
    return v->model()->index(row, column).data().toString();
}
inline QString header(const QAbstractItemView* v, int column)
{
    return v->model()->headerData(column, Qt::Horizontal).toString();
}
inline QFont font(const QAbstractItemView* v, int row, int column)
{
    return v->model()->index(row, column).data(Qt::FontRole).value<QFont>();
}
inline QFont headerFont(const QAbstractItemView* v, int column)
{
    return v->model()->headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>();
}
inline Qt::ItemFlags flags(const QAbstractItemView* v, int row, int column)
{
    return v->model()->flags(v->model()->index(row, column));
}
inline int currentRow(const QAbstractItemView* v) { return v->currentIndex().row(); }
inline void setCurrent(QAbstractItemView* v, int row, int column = 0)
{
    v->setCurrentIndex(v->model()->index(row, column));
}
// Types a value into a cell as the editor would.
inline bool edit(QAbstractItemView* v, int row, int column, const QString& value)
{
    return v->model()->setData(v->model()->index(row, column), value);
}
// Checks the view's model for the rest of the view's life; a broken rule fails at once.
inline void test(QAbstractItemView* v)
{
    new QAbstractItemModelTester(v->model(), QAbstractItemModelTester::FailureReportingMode::Fatal, v);
}

}  // namespace gridcells
