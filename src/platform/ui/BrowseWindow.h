#pragma once
// The browse window over any cursor: the cursor's fields in a grid through the one
// cursor model, editable or read-only, with the delete-mark column when asked.
// Ctrl+W, Esc or the close box close it; the record then current stays the cursor's.
#include <QDialog>

class QTableView;
class RibbonStyle;
namespace tables { class Cursor; }

namespace ui {

class CursorTableModel;

class BrowseWindow : public QDialog {
    Q_OBJECT
public:
    struct Options {
        bool editable = false;
        bool deleteMark = false;  // the delete-mark column before the fields
    };
    BrowseWindow(tables::Cursor* cursor, const QString& title, Options options, const RibbonStyle* style = nullptr,
                 QWidget* parent = nullptr);
    ~BrowseWindow() override;

    QTableView* grid() const { return grid_; }
    CursorTableModel* model() const { return model_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTableView* grid_ = nullptr;
    CursorTableModel* model_ = nullptr;
    tables::Cursor* cursor_ = nullptr;
    bool markShown_ = false;
    bool hidDeleted_ = true;
};

}  // namespace ui
