#pragma once
// A cursor model whose grids mark one header column: yellow background, red bold text;
// the others white with black plain text.
#include "platform/ui/CursorTableModel.h"

#include <QColor>
#include <QFont>

namespace readymix {

class HeaderMarkModel : public ui::CursorTableModel {
public:
    using ui::CursorTableModel::CursorTableModel;
    // -1: no mark.
    void setMarked(int column)
    {
        marked_ = column;
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    int marked() const { return marked_; }
    // The columns that take a mark (at first the first two).
    void setMarkable(int first, int last)
    {
        first_ = first;
        last_ = last;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation == Qt::Horizontal && marked_ >= 0 && section >= first_ && section <= last_) {
            const bool on = section == marked_;
            if (role == Qt::BackgroundRole) return on ? QColor(255, 255, 0) : QColor(Qt::white);
            if (role == Qt::ForegroundRole) return on ? QColor(255, 0, 0) : QColor(Qt::black);
            if (role == Qt::FontRole) {
                QFont f;
                f.setBold(on);
                return f;
            }
        }
        return ui::CursorTableModel::headerData(section, orientation, role);
    }

private:
    int marked_ = -1;
    int first_ = 0, last_ = 1;
};

}  // namespace readymix
