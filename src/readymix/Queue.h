#pragma once
// The production-order queues of the two mixer units: MADBF\CH_IP1 (area 1) and
// MADBF\CH_IP2 (area 2), 12 rows each; rows 1 to 10 are the slots, 11 and 12 spare
// rows; a row is free when its plan number `code` is 0. Row moves carry the printed
// flags sj1_prt/sj2_prt with the rows.
#include "context/AppContext.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace tables { class Cursor; class MemoryCursor; }

namespace readymix {

inline constexpr int kQueueRows = 12;
inline constexpr int kSlots = 10;

// The unit's queue (area 1 or 2), or nullptr when it is not open.
tables::Cursor* queueOf(AppContext& ctx, int unit);
QList<bool>& printedFlags(ProgramState& s, int unit);
bool printed(const ProgramState& s, int unit, int row);

// The unit as the selected one: bp1_sele/bp2_sele and PANNO.
void selectUnit(ProgramState& s, int unit);

// Values of row `r` (all fields), and writing them back.
QVariantList rowValues(tables::Cursor& queue, int r);
void setRow(tables::Cursor& queue, int r, const QVariantList& values);
// Row `r` blank: every field blank, code 0.
void blankRow(tables::Cursor& queue, int r);

// Drops row `pos` (up_data/up2_data with the position set): the rows behind it move
// up one with their flags; row 12 stays as it was.
void dropRow(AppContext& ctx, int unit, int pos);
// Rows pos..last-1 move down one place with their flags (row last is overwritten),
// and row pos is left blank.
void openGap(AppContext& ctx, int unit, int pos, int last);

// The first free row among rows 1 to `within`, 0 when none.
int firstFreeRow(tables::Cursor& queue, int within = kSlots);

// The production quantity of slot 1 (0 for an empty value).
Decimal slotOneLoad(AppContext& ctx, int unit);

// The list lines (list1_disp, list2_disp): the 12 rows in table order with plan number,
// mix code, the last 10 characters of the trimmed specification, print and production
// quantity, car number, time, and client and site joined. Columns code, bcode, type,
// s_lube, lube, cno, time, saho.
std::unique_ptr<tables::MemoryCursor> queueList(AppContext& ctx, int unit);
inline const QString kListHint = QStringLiteral("생산지시 삭제:Del키,수정:우측마우스 수동발행: 더블클릭");

// Loads sj1_prt and sj2_prt positions 1 to 12 from s_prt of each queue's rows.
void loadPrintedFlags(AppContext& ctx);

}  // namespace readymix
