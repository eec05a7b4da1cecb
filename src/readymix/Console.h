#pragma once
// What the ready-mix console (rchul) does beside its panel link: the day files and the
// work areas it opens, the plan grid's selection and status order, the day totals
// tot_yejung, the car and mortar lookups of the input rows, and the plan buttons (status,
// deletion, renumbering, the ad-hoc copy into the reprint buffer).
#include "common/Decimal.h"
#include "context/AppContext.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace tables { class Cursor; }

namespace readymix {

// ---- day files and work areas

inline constexpr const char* kWaterTemplate = "WADBF\\WATOR.DBF";
inline constexpr const char* kWaterTemplateIndex = "WADBF\\WATOR.CDX";
// WADBF\WA<yymmdd>.DBF, and its index file beside it.
QString waterDayFile(const QDate& day);
QString waterDayIndex(const QDate& day);
// Makes the day's water-truck file from its template (empty) and copies the template's
// index file byte for byte when there is one. False when the file was there.
bool makeWaterDayFile(const WorkFolder& folder, const QDate& day);

// One step of the console's load: the caption the frame shows, and what it does. A step
// throws tables::Error on a file that cannot be made or opened.
struct LoadStep {
    QString caption;
    std::function<void()> run;
};
// The load steps for `day`, in order.
QList<LoadStep> consoleLoadSteps(AppContext& ctx, const QDate& day);
// Opens a local master in its area; a missing file throws "<file> 파일이 없습니다.".
void openMaster(AppContext& ctx, int area, const QString& alias, const QString& name);

// ---- plan grid

// The plan file (area 10) in its status order (CHK; equal keys in record order).
void setStatusOrder(AppContext& ctx);
// 6.00 when the remainder is 6 or more, else the remainder itself.
Decimal proposedLoad(const Decimal& jan);

// What a chosen plan puts into both input rows.
struct PlanRow {
    int code = 0;
    QString bcode, bhap, site;
    Decimal load;
};
PlanRow planRowOf(const tables::Cursor& plan);
// The selection on the plan at the current record of area 10: 입력수정 0, the status
// order set again, JAN = YE - CH written, yyecode, recpos, grid3_rec kept.
PlanRow selectPlan(AppContext& ctx);
// The first plan from the top with that number becomes current; false when none.
bool findPlan(AppContext& ctx, int code);
bool hasShipments(const tables::Cursor& plan);
// 간격: a non-empty value as its number right-aligned in three places.
QString intervalText(const QString& typed);
// The one-line client summary of a plan.
QString clientSummary(const tables::Cursor& plan);

// A code looked up in a local master (clients 7, sites 8, mixes 6).
struct MasterHit {
    bool found = false;
    QString code, name;
};
MasterHit findClient(AppContext& ctx, const QString& code);
MasterHit findSite(AppContext& ctx, const QString& code);
// A mix by its code; the name is BGMAX-BHCGD-BSLMP, also written into the row's TYPE.
MasterHit findMix(AppContext& ctx, const QString& code);

// ---- totals

struct ConsoleTotals {
    Decimal ye, unit1, rest, unit2;
    int nuge = 0;
};
// tot_yejung: the day files' sums, and unit 2's live waybills of the shipment database for
// the working date, entity and plant in unit2. False (figures left) when that read failed.
bool tot_yejung(AppContext& ctx, ConsoleTotals& shown);

// ---- input rows

// 차번호찾기 as decided; Pick opens the vehicle pick form with the text.
struct CarLookup {
    enum Kind { Fill, Typed, Pick } kind = Pick;
    QString cno, name;
};
CarLookup carLookup(AppContext& ctx, const QString& typed);

// The mortar ratio digit d: Fill with the one product of BHCGD "1:d" (d 1 to 5), else Pick
// with the search text (d, or the first match's code when two or more match).
struct MortarLookup {
    bool pick = true;
    QString search, bcode, type;
};
MortarLookup mortarLookup(AppContext& ctx, const QString& digit);
inline const QString kMortarHint =
    QStringLiteral("몰탈 비율을 입력하세요. 『0』: 취소   (일반이면 『9』로 표시됨) -- 『더블클릭』 배합등록 자료보기");

// ---- buttons

QString deleteQuestion(int code);
inline const QString kDeleteTitle = QStringLiteral("예정삭제확인");
inline const QString kDeleteShipped = QStringLiteral("출하량이 있습니다.삭제하시겠습니까?");
inline const QString kHasShipments = QStringLiteral("출하량이 있는 것은 변경이 안됩니다.");
// The plan at `recno` and its day-file waybills marked deleted.
void deletePlan(AppContext& ctx, int recno);
// The first plan in status order with that number gets the status; false when none.
bool setPlanStatus(AppContext& ctx, int code, int status);

inline const QString kBadPlanNumber = QStringLiteral("사용할 수 없는 예정번호입니다.");
inline const QString kPlanHasOrders = QStringLiteral("생산지시가 있는 예정은 변경이 안됩니다.");
// Why the plan at `recno` cannot take the number (empty: it can).
QString renumberRefusal(AppContext& ctx, int recno, int code);
// Renumbers after the checks; gives the refusal or empty.
QString renumberPlan(AppContext& ctx, int recno, int code);

// 임의발행: row 1 of the reprint buffer (area 18) becomes the plan's highest-numbered live
// waybill of the day file, field by field by name; an empty row when there is none.
void adHocCopy(AppContext& ctx, int code);

inline const QString kQuitQuestion = QStringLiteral("레미콘 출하 관리 프로그램 1.0\n을 모두 종료하시겠습니까?");
inline const QString kQuitTitle = QStringLiteral("종료 확인");

}  // namespace readymix
