#pragma once
// Mix entry helpers with a window: bhap_추가 proposes the next product (mix) code of
// a code category into a mix entry dialog; mixbrow shows the material quantities of
// one mix number's designs (work area 53) in an editable browse.
#include "masterdata/MixBrowse.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLineEdit;
class QTableView;
namespace ui { class CursorTableModel; }
namespace tables { class Cursor; }

namespace masterdata {

// What bhap_추가 needs of the dialog it serves.
struct MixEntryDialog {
    QLineEdit* text3 = nullptr;  // code
    QLineEdit* text4 = nullptr;  // name
    QLineEdit* text5 = nullptr;  // lowest temperature
    QLineEdit* text6 = nullptr;  // highest temperature
    QString f_code;
    std::function<void()> reloadList;
    QWidget* form = nullptr;
};

void bhap_추가(AppContext& ctx, MixEntryDialog& dialog);

// The browse window: cells edit the mix-design rows in place; Esc ends it.
class MixBrowseWindow : public QDialog {
    Q_OBJECT
public:
    MixBrowseWindow(tables::Cursor& designs, const QList<MixColumn>& columns, const QString& title, QWidget* parent = nullptr);
    QTableView* grid() const { return grid_; }
    // Moves the designs' record pointer to a grid row.
    void goRow(int row);

private:
    tables::Cursor& designs_;
    QList<MixColumn> columns_;
    QTableView* grid_;
    ui::CursorTableModel* model_;
};

// Runs the browse through the context's modal runner under mixbrow.
void mixbrow(AppContext& ctx, const QString& mixNumber);

}  // namespace masterdata
