#pragma once
// Small widget pieces the register screens share.
#include "platform/ui/CursorTableModel.h"

#include <QList>
#include <QString>
#include <QTableView>

#include <functional>
#include <memory>
#include <utility>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace masterdata {

// A copy of a freshly read list (no order, no deleted rows) under the same record
// numbers, for a grid where typing in a cell changes what the list shows only.
std::unique_ptr<tables::MemoryCursor> listedCopy(tables::Cursor& rows);

// A list model that keeps what was last typed into a cell, for stores that take the
// text as the operator typed it.
class TypedModel : public ui::CursorTableModel {
    Q_OBJECT
public:
    using ui::CursorTableModel::CursorTableModel;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    int typedColumn() const { return typedColumn_; }
    QString typed() const { return typed_; }

private:
    int typedColumn_ = -1;
    QString typed_;
};

// A register's list that can show one column as the sort column: its cells bold and
// tinted, its caption bold and blue.
class MarkedColumnModel : public ui::CursorTableModel {
    Q_OBJECT
public:
    using ui::CursorTableModel::CursorTableModel;
    // -1 (or a column the list does not have): no column marked.
    void markColumn(int column);
    int markedColumn() const { return marked_; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int marked_ = -1;
};

// The sales-staff list of the staff register and of the vehicle and staff register:
// code, name, staff number and remark. The code is read-only; typing in the other
// cells changes the listed copy only.
class StaffList : public QTableView {
    Q_OBJECT
public:
    explicit StaffList(QWidget* parent = nullptr);
    MarkedColumnModel* listModel() const { return model_; }
    // Lets go of the staff cursor before it is read again.
    void release();
    // Shows the staff cursor (none: an empty list) with the pointer on top and no row
    // current, or on `recno` and that row current when it is listed.
    void showStaff(tables::Cursor* staff, int recno = 0);
    // The listed text of a cell; empty out of range.
    QString cell(int row, int column) const;
    // First row whose code is `code` (both trimmed); -1 none.
    int rowOfCode(const QString& code) const;
    // Puts the staff cursor on a row's record and writes the row's code, name and remark
    // as listed (typing may have changed them) into the boxes. The record; 0: none.
    int loadRow(tables::Cursor* staff, int row, QLineEdit* code, QLineEdit* name, QLineEdit* remark) const;

private:
    MarkedColumnModel* model_;
};

// The row of "등록", "수정", "삭제" and "닫기" buttons of a register; the buttons are
// appended to `buttons` in that order and "닫기" closes `owner`.
QHBoxLayout* registerButtonRow(QWidget* owner, std::function<void()> add, std::function<void()> modify,
                               std::function<void()> remove, QList<QPushButton*>& buttons);

}  // namespace masterdata
