#pragma once
// 자료읽기: the station's plans, waybills and master data replaced by those of the
// other plant. Each button copies in two steps: the source rows are staged on the
// station's own connection (a temporary table read from the other plant's attached
// files, or a # table read through the linked server), then one write transaction
// deletes the station's rows and inserts the staged ones. A failure anywhere leaves
// the station's tables as they were.
#include "context/AppContext.h"
#include "platform/sql/Dialect.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tools {

// The six buttons, in the order the screen shows them.
enum class CopyKind { Plans, Waybills, Vehicles, Clients, Sites, Specs };
QList<CopyKind> copyKinds();

struct CopyKindTexts {
    QString caption;      // "예정"
    QString question;     // with %1 %2 for the dates on the dated buttons
    QString deleteTitle;  // " 삭제 실패 "
    QString copyTitle;    // " 예정등록 실패"
    bool dated = false;   // the range of `date`, else every row
};
const CopyKindTexts& copyTexts(CopyKind kind);

inline constexpr const char* kCopyQuestionTitle = "작업 확인";
inline constexpr const char* kStartAfterEnd = "시작일자가 종료일자보다 나중입니다.";

// The end date the screen sets when the start box is left.
QDate lastDayOfMonth(const QDate& day);

enum class CopyResult { Copied, Declined, BadRange, Refused, Failed };

// One button. The dated ones first put the dates into s_date and e_date and refuse a
// start after the end; every button refuses, before its question, a setting it
// cannot use. Then the question, and the copy; a success shows nothing.
CopyResult copyFromPlant(AppContext& ctx, CopyKind kind, const QDate& start, const QDate& end);

// The screen closes: the other plant's handles are closed when sql_연결2 connected them.
void closeCopyScreen(AppContext& ctx);

// The linked server's name from the `server` setting of [sql_연결2]: host and port
// joined by a comma (11432 when none is given), without an instance part. Empty,
// with *error saying why, when the setting is not a usable host and port.
QString linkedServerName(const QString& server, QString* error);

// The statements that copy one table, for the engine of `dialect`.
struct TableCopy {
    QString table;          // the table's own name (names the staging table)
    QString target;         // as the statements name it
    QString source;         // from Dialect::linkedName
    QStringList columns;    // the target's columns, read from it
    bool dated = false;
};
struct CopyStatements {
    QString stage;   // the staging table
    QString drop;    // drops it when there is one
    QString fill;    // source rows into it (?s_date, ?e_date when dated)
    QString remove;  // the station's rows
    QString insert;  // the staged rows into the target
};
CopyStatements copyStatements(const sql::Dialect& dialect, const TableCopy& table);

}  // namespace tools
