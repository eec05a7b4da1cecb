#pragma once
// Mix entry helpers: bhap_추가 proposes the next product (mix) code of a code
// category into a mix entry dialog; mixbrow shows the material quantities of one
// mix number's designs (work area 53) in an editable browse.
#include "context/AppContext.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLineEdit;
class QTableWidget;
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

// The code that follows `last` in its category ("0042" gives "0043"); the category
// alone with "001" when `last` is empty; empty when the category's 999 serials are used.
QString nextMixCode(const QString& category, const QString& last);

void bhap_추가(AppContext& ctx, MixEntryDialog& dialog);

struct MixColumn {
    QString field;
    QString heading;
};
// The browse's columns; the four aggregate columns are named by PP's g1 to g4.
QList<MixColumn> mixBrowseColumns(const QStringList& aggregateColumns);

// The browse window: cells edit the mix-design rows in place; Esc ends it.
class MixBrowseWindow : public QDialog {
    Q_OBJECT
public:
    MixBrowseWindow(tables::Cursor& designs, const QList<MixColumn>& columns, const QString& title, QWidget* parent = nullptr);
    QTableWidget* grid() const { return grid_; }
    // Moves the designs' record pointer to a grid row.
    void goRow(int row);

private:
    tables::Cursor& designs_;
    QList<MixColumn> columns_;
    QList<int> recnos_;
    QTableWidget* grid_;
    bool filling_ = false;
};

using MixBrowseRunner = std::function<void(MixBrowseWindow&)>;
void setMixBrowseRunner(MixBrowseRunner runner);

void mixbrow(AppContext& ctx, const QString& mixNumber);

}  // namespace masterdata
