#pragma once
// The browse window over any cursor: the cursor's fields in a grid through the one
// cursor model, editable or read-only, with the delete-mark column when asked.
// Ctrl+W, Esc or the close box close it; the record then current stays the cursor's.
#include "tools/Browse.h"

#include <QDialog>

class QTableView;
namespace ui { class CursorTableModel; }

namespace tools {

class BrowseDialog : public QDialog {
    Q_OBJECT
public:
    BrowseDialog(AppContext& ctx, const BrowseRequest& request, QWidget* parent = nullptr);
    ~BrowseDialog() override;

    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* model() const { return model_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    tables::Cursor* cursor_ = nullptr;
    bool hidDeleted_ = true;
};

// Opens the window modally (as kBrowseWindowName) and returns when it closes.
void browseCursor(AppContext& ctx, const BrowseRequest& request);

}  // namespace tools
