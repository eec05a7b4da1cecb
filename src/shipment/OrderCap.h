#pragma once
// The planned-quantity cap of a public- or private-sector order: the order sheet's
// quantity (K18A, area 20) less what plans of other dates have shipped against it.
// Shared by the ready-mix plan panel and the status station's plan entry; each
// screen shows the notice and the refusal with its own texts.
#include "common/Decimal.h"
#include "context/AppContext.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace shipment {

// The plan being entered.
struct CapQuery {
    QString orderNo;  // trimmed text; empty: match by client, site and spec
    QString client, site, spec;
    QDate day;        // the working date
};

struct OrderCap {
    Decimal ordered;    // D18_Qty of the order row, 0 when none matched
    Decimal elsewhere;  // ch of the plans of other dates
    Decimal today;      // ch of the working date's plans
    bool orderFound = false;
    Decimal left() const { return ordered - elsewhere; }  // negative when over
    Decimal cap() const;                                  // left(), never below 0
};

// The cap runs only for clients whose code begins with '2' or '3'.
bool capApplies(const QString& clientCode);

// Reads the plans of the shipment database (one SELECT, values bound) and the order
// row of area 20. The order number is matched as trimmed text, never by its numeric
// value; without one, client, site and spec codes match by numeric value ("000" is
// "0"). Nothing when the plans cannot be read (`error` gets the driver's text).
std::optional<OrderCap> orderCap(AppContext& ctx, const CapQuery& q, QString* error = nullptr);

// The notice's lines: "배 정 량 :=", "출 하 량 :=", "최대잔량 :=", "", "금일 출하량 :=",
// each number right-aligned in 10 places with 2 decimals.
QStringList capNoticeLines(const OrderCap& c);

}  // namespace shipment
