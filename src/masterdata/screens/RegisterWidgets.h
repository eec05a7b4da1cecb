#pragma once
// Small widget pieces the register screens share.
#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QWidget;

namespace masterdata {

// Shows a list column as the sort column (bold, tinted) or takes the mark off it.
void markGridColumn(QTableWidget* grid, int column, bool on);

// The row of "등록", "수정", "삭제" and "닫기" buttons of a register; the buttons are
// appended to `buttons` in that order and "닫기" closes `owner`.
QHBoxLayout* registerButtonRow(QWidget* owner, std::function<void()> add, std::function<void()> modify,
                               std::function<void()> remove, QList<QPushButton*>& buttons);

}  // namespace masterdata
