#pragma once
// The console's waybill page as data: the day's waybills in the list cursor
// tchul_song4, the edit boxes that follow its current row, the header orders,
// the product and vehicle searches, the correction and the status actions
// (delete, restore, reissue) on the selected waybill.
#include "context/AppContext.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tables { class Cursor; }

namespace waybill {

inline const QString kWaybillListCursor = QStringLiteral("tchul_song4");

// The column the fill orders by: `order_key` when it names one of the list's sort
// columns, else time.
QString listOrderColumn(const QString& order_key);

// grid1_ini, the data part: the working date's waybills (deleted ones left out
// while del_chk is 1; only the selected plan's, of its kind and owner, while
// code_chk is 1) in order_key order into tchul_song4. The last row is current and
// no_recno its record; old_colm is Column1. The number of rows, negative when the
// read failed (the cursor is then empty).
int fillWaybillList(AppContext& ctx);
// The list cursor, or nullptr before the first fill.
tables::Cursor* waybillList(AppContext& ctx);

// The page's 17 edit boxes, as texts.
struct WaybillBoxes {
    QString 송장번호, 예정번호, 거래처코드, 거래처명, 현장코드, 현장명, 규격코드, 규격명, 출하량, 출하누계, 시간, 차번,
        기사명, 대수, 온도, 구분, 비고;
    bool operator==(const WaybillBoxes&) const = default;
};
// Numbers 0, texts blank, 온도 160.
WaybillBoxes clearedBoxes();
// The boxes of the cursor's current row (cleared at EOF).
WaybillBoxes boxesOf(const tables::Cursor& row);

// The list's grid columns: header and source field, in order (1-17).
struct ListColumn {
    QString header;
    QString field;
};
QList<ListColumn> listColumns(int jepum_jong);

// What a header click did.
struct HeaderClick {
    bool marked = false;   // the header turned red (old_colm is now its column)
    bool ordered = false;  // the list took a new order
};
// A click on the header of list column `column` (1-17): orders the list, marks the
// column and puts the pointer where the header's rule says.
HeaderClick sortByHeader(AppContext& ctx, int column);

// The running total shown after the load was typed: the row's nuge2 - its lube + the
// new load; the old total when the load is not a number.
QString runningTotal(const tables::Cursor& row, const QString& load, const QString& shownTotal);

// The name of the first box that does not hold what the correction writes, or none.
std::optional<QString> badBox(const WaybillBoxes& boxes);

enum class CorrectionOutcome { Invalid, Cancelled, Updated, NotFound, Refused, Failed };
inline const QString kConoNotEditable = QStringLiteral("송장번호는 수정할 수 없습니다.");
inline const QString kPlanNotEditable = QStringLiteral("예정번호는 수정할 수 없습니다.");
// "수정": checks the boxes, asks, writes them into the selected waybill (its full key
// from the list row; a number typed over the 송장No. or 예정No. box is refused before
// the question), recomputes its plan in the same transaction, tells the result and
// fills the list again with the same waybill current. A waybill deleted or moved
// meanwhile is refused.
// `letGo` runs just before the list is filled again (a grid lets go of the old cursor).
CorrectionOutcome correctWaybill(AppContext& ctx, const WaybillBoxes& boxes, const std::function<void()>& letGo = {});

// The product search: tovr140 rows whose name holds `typed`, chosen in a browse.
// Code and 95-position product text of the chosen row; blanks when none was shown.
struct ProductPick {
    QString code, text;
};
std::optional<ProductPick> productSearch(AppContext& ctx, const QString& typed);
// The vehicle search: cars whose number holds `typed`, in c_차량 and the list
// browse8. Number and driver of the chosen row; blanks when the list was empty.
struct VehiclePick {
    QString cno, name;
};
VehiclePick vehicleSearch(AppContext& ctx, const QString& typed);

// Counts the listed rows of the same client, site and product as the current row
// whose trip number is not above its own.
int sameBcodeOf(tables::Cursor& list);

// carupdw: the ready-mix console's vehicle counter step; returns at once.
void carupdw(AppContext& ctx, const QString& cno, const QString& direction);

// del_input of the page on the selected waybill: 7 delete, 22 restore, -2 reissue;
// any other code does nothing. Sets `work` to 1 whatever the code. `letGo` as for
// the correction.
void del_input(AppContext& ctx, int nKey, const std::function<void()>& letGo = {});

// Puts the pointer on the listed row of the waybill with this key; true when found.
bool selectWaybill(tables::Cursor& list, const WaybillRowKey& key);

}  // namespace waybill
