#pragma once
// The process screen's work on a mixer unit's day (SUP_SONG, SUP_SONG2): the day table
// DA<yymmdd> taken over from the reading, its time bands and mix codes, its orders, the
// generation's order of steps and the A4 print of the print file.
#include "context/AppContext.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

#include "platform/tables/Cursor.h"

namespace process {

// The day table's opening. A new day file is made from its template and takes SUPPAN's
// rows (one blank row with the set of PP's first row when there are none); an existing
// one asks " 기존 화일 존재" / "자료 변경 할까요?" only while SUPPAN holds rows, and Yes
// replaces its rows by them. Both the day table and SUPPAN open exclusively; the day
// table stays in area 54 as SONG_DATA, in record order, on its first row.
void openDayTable(AppContext& ctx);
// LUBE over the rows not marked deleted.
Decimal dayTonnes(AppContext& ctx);

// Day-table orders of the header clicks: 1 record number, 3 BCODE, 4 BHAP, 5 LUBE,
// 6 TIME, 7 CNO (the grid column of the same number). False for other columns.
bool setDayOrder(AppContext& ctx, int order);
// Whether sorting by that column keeps the current row (1, 4, 5) or goes to the top.
bool orderKeepsRow(int order);

// The time-band lookup on the current day row: the PP row whose band holds `hhmm`
// (the last row only closes a band), else the first row.
void applyTimeBand(AppContext& ctx, const QString& hhmm);
// The PP row (record number) whose values a time takes.
int timeBandRow(AppContext& ctx, int time);

// The mix-code check's lookup: area 53 reopened on the set of PP's first row (msx1),
// on the first design whose code's last four characters read as `code`. False when
// none has it or the code is 0 (the pick list chooses then).
bool seekMixCode(AppContext& ctx, const QString& code);
// A design (area 53's, or the pick list's choice) into day row `recno`: BCODE its code's
// first four characters, BHAP gugyk-mname-mname in their widths, cut to BHAP's width.
void takeDesign(AppContext& ctx, const tables::Cursor& design, int recno);

// The generation button's decision: the print file of the work date exists.
QString generationPrintFile(AppContext& ctx);
QString generationBatchTable(AppContext& ctx);

// The A4 print of the print file: texttemp's lines (text1, RptPage) without the file's
// own title, rule, date and header lines, and the day-totals lines when the file has them.
struct A4Print {
    std::unique_ptr<tables::MemoryCursor> lines;   // texttemp
    std::unique_ptr<tables::MemoryCursor> totals;  // texttot; null without day totals
    int loaded = 0;                                // lines of the file
};
A4Print prepareA4(const QByteArray& file, const QString& hogi);
// The structure of texttemp and texttot.
tables::Structure a4Structure();

}  // namespace process
