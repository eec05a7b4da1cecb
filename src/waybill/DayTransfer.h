#pragma once
// The day transfer behind the waybill page's hidden button "영업": the working
// date's live waybills, one row per plan number, into the other sales system's
// worksheet and invoice tables on nhnd4.
#include "context/AppContext.h"
#include "common/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

namespace waybill {

// Nothing older is sent.
inline const QDate kTransferCutOff{2018, 4, 24};
inline const QString kTransferCutOffText = QStringLiteral("2018년  4월  24일 이전데이타는 전송안됩니다");
inline const QString kTransferTitle = QStringLiteral("데이타전송");
inline const QString kTransferQuestion = QStringLiteral("영업으로 데이타 전송할까요?");
inline const QString kTransferDone = QStringLiteral("전송완료");
inline const QString kWorksheetFailed = QStringLiteral("예정등록실패");
inline const QString kWorksheetFailedTitle = QStringLiteral("Kolvar영업예정등록실패");
inline const QString kInvoiceFailedTitle = QStringLiteral("Kolvar영업송장등록실패");

// One plan number of the day: loads summed over its live waybills (every kind and
// entity), the other values from its last live waybill by number.
struct TransferPlan {
    int code = 0;
    QString clientKey;   // scode, trimmed, 4 characters
    QString siteCode;    // hcode, trimmed, 4 characters
    QString productKey;  // bcode, trimmed, 4 characters
    Decimal quantity;    // tonnes
    QString note;        // remk, 20 characters
    QString time;        // HHMM:00
    Decimal truckQty;    // bincar x 1000
    int temp = 0;
};

// The day's plan rows from the shipment database, in plan-number order. False when
// the waybills cannot be read (`error` says why).
bool transferPlans(AppContext& ctx, const QDate& day, QList<TransferPlan>* plans, QString* error);

// worksheet.work_cnt: two digits with a leading zero, or the digits of a larger number.
QString workCount(int code);

enum class TransferOutcome { CutOff, Declined, NotConnected, Failed, Sent };

// The whole transfer with its boxes. The date's rows of both tables are replaced
// in one transaction: after a failure the other system's day is as it was.
TransferOutcome dayTransfer(AppContext& ctx);

}  // namespace waybill
