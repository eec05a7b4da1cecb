#pragma once
// The waybill management list: the working date's waybills of the screen's kind in
// the view chul_song (area 4), and what the operator does to the current one:
// delete, restore, reissue, corrected issue and a load returned from the site.
// Every store is keyed on the waybill's full key and the view is re-read after it.
#include "context/AppContext.h"
#include "waybill/WaybillKey.h"

#include <QString>

namespace tables { class Cursor; }

namespace waybill {

// Columns of the list, in the order shown.
enum SujungColumn {
    ColCono, ColCode, ColScode, ColSaho, ColHcode, ColHyun, ColBcode, ColBhap, ColLube, ColNuge2, ColTime,
    ColCno, ColName, ColNuge1, ColTemp, ColChekCont, ColRemark, kListColumns
};

// What an action did.
enum class ListOutcome {
    Cancelled,  // the operator said No
    NoRow,      // the list is empty
    Done,
    Unchanged,  // nothing to do (a delete of a deleted waybill, an unused key)
    Refused,    // what the waybill's stored status forbids (a restore of a moved one)
    Failed,     // the store failed; nothing recomputed
};

// The kind the list shows: 0 when jepum_jong is 1, else 1.
int listKind(const ProgramState& state);
// The default order: client, site and product code, the waybill number right-aligned
// in ten places, and the car number.
QString defaultListKey(const tables::Cursor& row);

// Texts of the list.
inline const QString kAskTitle = QStringLiteral("아니오 예");
inline const QString kDeleteFailed = QStringLiteral("삭제 실패!");
inline const QString kRestoreFailed = QStringLiteral("복구 실패!");
inline const QString kMovedNotRestored = QStringLiteral("회차된 송장은 복구할 수 없습니다.");

class WaybillList {
public:
    explicit WaybillList(AppContext& ctx);

    // Opening: the panel-wait flags on, deleted rows hidden, the console disabled, then
    // the load.
    void open();
    // grid_ini: re-reads chul_song, keeps the screen's kind (and the live waybills while
    // 삭제표시 is 0) and sets the default order; the pointer goes to the last row. A
    // failed read gives a box and keeps the rows held. False then.
    bool load();
    // The rows (area 4), or null.
    tables::Cursor* rows() const;

    // A header click. False when that header does nothing; otherwise the order is set
    // (or kept), the header marked and the pointer placed.
    bool sortBy(int column);
    // The marked header, -1 for none.
    int markedColumn() const { return marked_; }

    // The show-deleted switch: sets 삭제표시 and reloads.
    void setShowDeleted(bool on);

    // del_input: 7 delete, 22 restore, -2 reissue, -3 corrected issue, -1 the returned
    // load with `reason`; every other code does nothing. Each call sets `work` to 1.
    ListOutcome del_input(int key, const QString& reason = {});
    ListOutcome deleteCurrent();
    ListOutcome restoreCurrent();
    ListOutcome reissueCurrent();
    ListOutcome correctCurrent();
    ListOutcome returnLoad(const QString& reason);

    // The right-click on the corrected-issue button: the reprint layout and unit 1's
    // first-print layout in the editor, or the program editor for the plain-text print.
    void upkeepLayouts();

    // Closing: the issue modes off, the console's plan list redrawn and the console
    // enabled, the panel-wait flags off.
    void close();

private:
    // Re-reads the view and puts the filter and the present order back; the pointer
    // goes to the waybill of `key` when it is listed.
    bool reread(const WaybillRowKey* key);
    void applyOrder();
    bool current(WaybillRowKey& key) const;
    bool goTo(const WaybillRowKey& key);
    // The action through changeWaybill (the stored status decides, the plan is
    // recomputed with it); a refusal is told, and `failure` when the store failed.
    ListOutcome apply(const WaybillRowKey& key, WaybillAction action, const QString* remark, const QString& failure);
    bool print();
    // Deletes or returns the waybill at `key` (the row at `c`) and re-reads the list.
    ListOutcome markDead(const WaybillRowKey& key, tables::Cursor& c, WaybillAction action, const QString* remark,
                         const QString& failure);

    AppContext& ctx_;
    int order_ = -1;   // the column whose order is set; -1 the default order
    int marked_ = -1;
};

// del_input of the older list over free tables, on the selected work area: 7 asks and
// on Yes marks the current row deleted (true); 22 asks and changes nothing; every other
// code does nothing.
bool olderListDelInput(AppContext& ctx, int key);

}  // namespace waybill
