#pragma once
// A mixer unit's production files and work areas. Every name joins the unit number
// `hogi` ('1' or '2') into its folder, dat<hogi>.
#include <QDate>
#include <QString>

class AppContext;

namespace process {

// Work areas the unit's production screens keep their tables in. The reading's work
// table SUPPAN and its copy are found by alias (area 60 holds the waybill period view).
namespace area {
inline constexpr int Rev = 33;
inline constexpr int Hab = 35;
inline constexpr int Batch = 38;
inline constexpr int Etc = 41;
inline constexpr int DayHab = 43;
inline constexpr int MonHab = 44;
inline constexpr int Rand = 51;
inline constexpr int Pp = 52;
inline constexpr int Design = 53;
inline constexpr int DayTable = 54;
inline constexpr int Records = 99;
// The material-quantity comparison's results: disp_sup1, 품목별소모, the day report shown
// (G_품목별소모 with 당일재고량) and tot_je.
inline constexpr int ComparisonRows = 62;
inline constexpr int Consumption = 63;
inline constexpr int ComparisonReport = 64;
inline constexpr int ComparisonTotals = 65;
}  // namespace area

inline const QString kSuppanAlias = QStringLiteral("SUPPAN");
inline const QString kDayTableAlias = QStringLiteral("SONG_DATA");
inline const QString kDesignAlias = QStringLiteral("MDESIGN");

// dat<hogi>\SDBF\<name>.DBF
QString settingsTable(const QString& hogi, const QString& name);
// dat<hogi>\SDBF\imsi\<name>.DBF, the templates the system never writes.
QString templateTable(const QString& hogi, const QString& name);
// MDBF\ascon<set>.DBF
QString mixSetTable(const QString& set);
// dat<hogi>\DATA\ and the day's files in it.
QString dataFolder(const QString& hogi);
QString dayTableName(const QString& hogi, const QDate& day);    // DA<yymmdd>.DBF
QString batchTableName(const QString& hogi, const QDate& day);  // DS<yymmdd>.DBF
QString printFileName(const QString& hogi, const QDate& day);   // RE<yymmdd>.TXT
QString dayTableTemplate(const QString& hogi);                  // SUP_SONG.DBF
QString batchTableTemplate(const QString& hogi);                // DS000000.DBF
// The reading's copy of the query: unit 1 the working folder's sodbf슈퍼, unit 2 SODBF\슈퍼.
QString readCopyTable(const QString& hogi);

// The set a text names: its number when above 0, else 0.
int setNumber(const QString& sx);

// Makes the table from its local-table definition when it is missing; true when made.
// `name` is a definition's name, or a mix set (made with set 1's definition).
bool ensureFromDefinition(AppContext& ctx, const QString& name);

}  // namespace process
