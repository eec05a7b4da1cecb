#include "masterdata/screens/RegisterWidgets.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>

namespace masterdata {

void markGridColumn(QTableWidget* grid, int col, bool on)
{
    if (col < 0 || col >= grid->columnCount()) return;
    if (QTableWidgetItem* h = grid->horizontalHeaderItem(col)) {
        QFont f = h->font();
        f.setBold(on);
        h->setFont(f);
        h->setForeground(on ? QBrush(Qt::blue) : QBrush());
    }
    for (int row = 0; row < grid->rowCount(); ++row)
        if (QTableWidgetItem* it = grid->item(row, col)) {
            QFont f = it->font();
            f.setBold(on);
            it->setFont(f);
            it->setBackground(on ? QBrush(QColor(255, 255, 192)) : QBrush());
        }
}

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
        QObject::connect(b, &QPushButton::clicked, owner, a.second);
        row->addWidget(b);
        buttons << b;
    }
    return row;
}

}  // namespace masterdata
