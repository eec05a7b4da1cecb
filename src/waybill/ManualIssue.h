#pragma once
// Row 1 of the reprint buffer song3_prt as an editable waybill, shared by the
// console's manual-issue page and the single-waybill form: the lookups that fill it,
// the kind and prt words, the weights, the renumbering of the stored waybill, the
// corrected store into songjang and the print.
#include "common/Decimal.h"
#include "context/AppContext.h"
#include "waybill/PrintRoute.h"
#include "waybill/WaybillRow.h"

#include <QString>

#include <optional>

namespace tables { class Cursor; }

namespace waybill {


// Row 1 of song3_prt (area 18), or null with a stop box when the area is not open.
tables::Cursor* reprintRow(AppContext& ctx);

// ---- words

inline const QString kKindTip = QStringLiteral("(아스콘 : 0   재  생 : 1   폐기물 : 2    자  재 : 3)");
inline const QString kBadKind = QStringLiteral("잘못된 양식 지정 입니다.");
// The word of a kind digit; empty outside 0 to 3.
QString kindWord(int hon);
// Shows the word, or the box "잘못된 양식 지정 입니다." for a digit outside 0 to 3 (the
// digit stays, and the word shown is empty).
QString checkedKindWord(AppContext& ctx, int hon);
// The prt digit as validating its box leaves it: asphalt 0 or 1, the other builds 1 or 2.
int normalizedPrt(int jepum_jong, int prt);
QString prtWord(int jepum_jong, int prt);
QString prtTip(int jepum_jong);
QString prtLabel(int jepum_jong);

// ---- weights

// Tare plus load, shown as the total weight.
Decimal totalWeight(const Decimal& tare, const Decimal& load);
// Asphalt: the running total moved by the change of the load.
Decimal runningTotalAfter(const Decimal& nuge2, const Decimal& before, const Decimal& after);
// The other builds: the loads of the working date's live kind-1 waybills of the same
// client (trimmed text), site and product (as numbers), plus `load`.
// Nothing when the waybills cannot be read (the operator is told).
std::optional<Decimal> aggregateRunningTotal(AppContext& ctx, const QString& scode, const QString& hcode,
                                             const QString& bcode, const Decimal& load);
// The running total of the buffer row after its load was typed: the asphalt build
// shifts it by the change from `rememberedLoad` (which becomes the new load), the
// aggregate build counts it afresh. A table error is told to the operator.
void loadTyped(AppContext& ctx, tables::Cursor& buffer, Decimal& rememberedLoad);

// ---- lookups

struct PickedParty {
    bool chosen = false;
    QString code, name;
};
struct PickedVehicle {
    bool chosen = false;
    QString cno, name, rem;
    Decimal bincar;
};
struct PickedProduct {
    bool chosen = false;
    QString code, name, type, honhwa;
    Decimal minondo, maxondo;
    bool byName = false;  // the other builds' list: the name is the product text, no temperature
};

// The page's lookups, through the pick lists browse5, browse6, browse3 and browse7
// over cursors built here. An empty search text lists nothing and gives blanks.
PickedParty listClients(AppContext& ctx, const QString& text, bool byName);
// Sites of exactly the client code (trimmed), with names holding the text when one is
// given. A code or name holding "NULL" comes back as ten blanks.
PickedParty listSites(AppContext& ctx, const QString& clientCode, const QString& text);
// Every product of tovr140 in code order, whatever the boxes hold.
PickedProduct listProducts(AppContext& ctx);
PickedVehicle listVehicles(AppContext& ctx, const QString& text, bool byName);

// The form's lookups, through the prompter's pick windows.
PickedParty pickClient(AppContext& ctx, const QString& text);
PickedParty pickSite(AppContext& ctx, const QString& clientCode, const QString& text);
// The vehicle of the same numeric number; else a list (all vehicles, or in the other
// builds those whose number holds the text).
PickedVehicle findVehicle(AppContext& ctx, const QString& text, bool aggregate);
// Asphalt: the first product whose code begins with the text, else the mix picker's
// choice. The other builds: products whose code holds the text, in a pick window.
PickedProduct findProduct(AppContext& ctx, const QString& text);

// Writes the vehicle into the buffer: asphalt cno, name (driver) and bincar; the other
// builds cno, name (registration), bincar and chulman (driver).
void takeVehicle(tables::Cursor& buffer, const PickedVehicle& v, bool aggregate);
// Writes the product into the buffer (bcode, bhap from its designation, honhwa) with a
// temperature drawn between its limits; gives that temperature (-1 when none is drawn).
int takeProduct(AppContext& ctx, tables::Cursor& buffer, const PickedProduct& p);

// ---- renumbering

enum class Renumbered { Done, Taken, NoWaybill, Failed };
// Gives the stored waybill at `key` the number `cono` (and the key with it). A number
// any waybill of its date and kind has, deleted ones included, is refused with
// "기존 송장번호가 있읍니다!".
Renumbered renumberWaybill(AppContext& ctx, std::optional<WaybillRowKey>& key, int cono);

// ---- corrected store and print

enum class Corrected { Stored, NoPlan, NoWaybill, Refused, Failed };
struct Correction {
    Corrected status = Corrected::Failed;
    int plan = 0;        // the plan the stored waybill now belongs to
    bool moved = false;  // it left its plan for another
};
// Writes the edited buffer into the stored waybill at `key`, after the driver name is
// refreshed from the vehicle and a plan of the buffer's client, site and product is
// found; recomputes the plan (both plans when the waybill moved) and the console's
// totals, and ends both modes. Every refusal tells the operator; nothing is stored then.
Correction storeCorrection(AppContext& ctx, tables::Cursor& buffer, std::optional<WaybillRowKey>& key, int bracket);

enum class Printed { Declined, Refused, Printed, NotPrinted };
struct PrintRequest {
    Printer printer = Printer::ManualIssue;  // ManualIssue (the page) or NoloSong (the form)
    std::optional<WaybillRowKey>* key = nullptr;
    int bracket = 0;
    bool corrected = false;  // set when a corrected store ran
};
// "송장 인쇄 하시겠습니까?", then the corrected store when 수정발행 is 1, then record 1 of
// the buffer through the printer's route.
Printed printReprint(AppContext& ctx, PrintRequest& request);

}  // namespace waybill
