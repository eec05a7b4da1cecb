#pragma once
// The modal pick lists browse1 to browse8: a frameless window over a cursor that the
// caller has filled under the list's alias. Moving the highlight moves the cursor's
// record pointer; Enter, a double-click and the close button all leave the
// highlighted row as the choice, and Esc does nothing.
#include "masterdata/PickLists.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QString>

#include <vector>

class QTableView;
class RibbonStyle;
class TitleBar;
namespace tables { class Cursor; }
namespace ui { class CursorTableModel; }

namespace masterdata {

// Where a control stands on its screen, on the program's main window (the
// outermost window above it) and on the desktop, for a list window beside it.
ControlPlace controlPlace(const QWidget* control);

// Where a list opens: 850 right and 280 down from the host window's top-left corner.
QPoint pickListPlace(const QWidget* host);
// Where it moves whenever it receives the focus itself.
QPoint pickListFocusPlace(const QWidget* host);

class PickListDialog : public QDialog {
    Q_OBJECT
public:
    PickListDialog(tables::Cursor& cursor, const PickListSpec& spec, RibbonStyle* style, QWidget* host);

    QTableView* grid() const { return grid_; }
    TitleBar* titleBar() const { return title_; }
    const PickListSpec& spec() const { return spec_; }
    // Record number shown in a grid row (0 when out of range).
    int recnoOfRow(int row) const;
    // Chooses the highlighted row and closes (Enter, double-click, close button).
    void choose();
    bool chosen() const { return chosen_; }
    // Switches between the list's own size and the whole host window.
    void toggleMaximized();

public slots:
    void reject() override;  // Esc: the list stays open

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void followRow(int row);

    tables::Cursor& cursor_;
    PickListSpec spec_;
    RibbonStyle* style_;
    QWidget* host_;
    TitleBar* title_ = nullptr;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    bool chosen_ = false;
    bool maximized_ = false;
    QRect normalGeometry_;
};

// Opens the member over the cursor under its alias and returns once it has closed;
// the choice is the cursor's current row. The list runs through the context's
// modal runner under FORMS\<name>. browse4 first fills t_mdesign from the
// mix-design table MDBF\ascon<msx1>. A missing cursor or table gives a message
// box and no list. Returns false when no list was shown.
bool openPickList(AppContext& ctx, const QString& name, QWidget* host = nullptr, RibbonStyle* style = nullptr);

}  // namespace masterdata
