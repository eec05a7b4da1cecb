/*
 * Supplies the grid models, the staff list and the button row that register screens are built
 * from. TypedModel notes each edit before the base class handles it, and MarkedColumnModel paints
 * one column and its heading differently. StaffList puts such a model over a cursor it does not
 * own, finds rows by record number or code and copies a row into edit boxes.
 */
#include "masterdata/screens/RegisterWidgets.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

// Builds a memory copy with the same structure and leaves it on its first record. The caller owns
// the copy, and the source cursor is read by appendFrom.
std::unique_ptr<tables::MemoryCursor> listedCopy(tables::Cursor& rows)
{
    auto copy = std::make_unique<tables::MemoryCursor>(rows.structure());
    copy->appendFrom(rows);
    copy->goTop();
    return copy;
}

bool TypedModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Both values are stored before the base call, so a store callback run from it can already
    // read them.
    typedColumn_ = index.column();
    typed_ = value.toString();
    return ui::CursorTableModel::setData(index, value, role);
}

void MarkedColumnModel::markColumn(int column)
{
    if (column == marked_) return;
    const int before = marked_;
    // The new mark is in place before the signals go out, because views ask for the fonts and
    // colours again in response. Going from column 1 to 3 repaints both.
    marked_ = column;
    for (int c : {before, column}) {
        // A number outside the columns, such as -1, means no mark and has nothing to repaint.
        if (c < 0 || c >= columnCount()) continue;
        emit headerDataChanged(Qt::Horizontal, c, c);
        // An empty model would give a last row of -1, hence the row test.
        if (rowCount() > 0) emit dataChanged(index(0, c), index(rowCount() - 1, c), {Qt::FontRole, Qt::BackgroundRole});
    }
}

QVariant MarkedColumnModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && index.column() == marked_) {
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role == Qt::BackgroundRole) return QColor(255, 255, 192);
    }
    return ui::CursorTableModel::data(index, role);
}

QVariant MarkedColumnModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == marked_ && section < columnCount()) {
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role == Qt::ForegroundRole) return QColor(Qt::blue);
    }
    return ui::CursorTableModel::headerData(section, orientation, role);
}

StaffList::StaffList(QWidget* parent) : QTableView(parent)
{
    auto column = [](const char* header, const char* field, bool editable) {
        ui::GridColumn c(QString::fromUtf8(header), QString::fromUtf8(field), 100, ui::Mask::text(ui::Mask::Trim::Right), editable);
        c.alignment = Qt::AlignLeft;
        return c;
    };
    model_ = new MarkedColumnModel(nullptr,
                                   {column("담당자코드", "d15_code", false), column("담당자명", "d15_name", true),
                                    column("사원번호", "d15_swno", true), column("비고", "d15_remk", true)},
                                   this);
    ui::bindGrid(this, model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Takes the cursor away from the model; needed before the cursor is destroyed, since the list
// keeps just a pointer.
void StaffList::release() { model_->setCursor(nullptr); }

// Shows the cursor's rows and selects the one with the given record number. A number of 0 or
// below, or one not in the list, clears the selection; a null cursor detaches the list.
void StaffList::showStaff(tables::Cursor* staff, int recno)
{
    if (staff) staff->goTop();
    model_->setCursor(staff);
    const int row = recno > 0 ? model_->rowOfRecno(recno) : -1;
    if (row >= 0) selectRow(row);
    else setCurrentIndex(QModelIndex());
}

QString StaffList::cell(int row, int column) const { return model_->index(row, column).data().toString(); }

// Moves the cursor to the row's record and returns its number. Without a cursor or record it
// returns 0 and leaves the boxes untouched. The cursor must be the one on show, as the record
// number comes from the model. Column 2, 사원번호, is not copied.
int StaffList::loadRow(tables::Cursor* staff, int row, QLineEdit* code, QLineEdit* name, QLineEdit* remark) const
{
    const int recno = model_->recnoOfRow(row);
    if (!staff || recno <= 0) return 0;
    staff->go(recno);
    code->setText(cell(row, 0));
    name->setText(cell(row, 1));
    remark->setText(cell(row, 3));
    return recno;
}

// Ignores blanks at both ends of the codes; the first match wins, and -1 means none.
int StaffList::rowOfCode(const QString& code) const
{
    for (int row = 0; row < model_->rowCount(); ++row)
        if (cell(row, 0).trimmed() == code.trimmed()) return row;
    return -1;
}

// The buttons are children of owner and are appended to the list in the order shown. The layout
// comes back without a parent, so the caller has to place it.
QHBoxLayout* registerButtonRow(QWidget* owner, std::function<void()> add, std::function<void()> modify,
                               std::function<void()> remove, QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    const QList<std::pair<QString, std::function<void()>>> actions{
        {QStringLiteral("등록"), std::move(add)},
        {QStringLiteral("수정"), std::move(modify)},
        {QStringLiteral("삭제"), std::move(remove)},
        {QStringLiteral("닫기"), [owner] { owner->close(); }}};
    for (const auto& a : actions) {
        auto* b = new QPushButton(a.first, owner);
        b->setAutoDefault(false);
        // With owner as context, the connection ends when owner is destroyed, and the action
        // cannot run after that.
        QObject::connect(b, &QPushButton::clicked, owner, a.second);
        row->addWidget(b);
        buttons << b;
    }
    return row;
}

}  // namespace masterdata
