#pragma once
// Uploads of a mixer unit's production data to the quality database (the batch records
// of the work date with a request row for the production-room program) and of the open
// mix set's designs (to the quality database's set '099', or into the sales database's
// products). Each upload replaces what it replaces in one transaction, or changes
// nothing; the operator is asked first and told the outcome through ctx.prompter().
#include "context/AppContext.h"

#include <QDate>
#include <QString>

#include <functional>

namespace process {

// The three batch uploads of the process screen and the request kind each leaves.
enum class UploadKind { Whole = 1, Temperatures = 2, Weighed = 3 };

// The question before an upload: the work date and the button's text (unit 2's
// "계량 전송" asks as its own screen does).
QString uploadQuestion(const QString& hogi, UploadKind kind, const QDate& day);

// Receives the status texts ("<date> <bno>번 배치 전송중") while the rows are sent.
using ProgressSink = std::function<void(const QString&)>;

// "전체 전송", "온도 전송", "계량 전송" of the unit `ctx.state.hogi`, work date
// `ctx.state.ddate`: two rows per batch of DS<yymmdd> into ds<hogi>000000 (the day's rows
// of the entity and plant replaced) and one request row into wBatcher / wBatcher2, all in
// one transaction. True when the request row was committed.
bool uploadBatchRecords(AppContext& ctx, UploadKind kind, const ProgressSink& progress = {});

// "배합(판넬)": the designs of MDESIGN (area 53) as set '099' of Mdesign, then a request
// row with gubun '3', in one transaction on the quality database.
bool uploadDesignsToPanel(AppContext& ctx);
// "배합(출하)": the designs into the sales database's tovr140, a product of the same
// four-digit code updated, any other added under that code, in one transaction.
bool uploadDesignsToProducts(AppContext& ctx);

// A design code as the product table keys it: one to four digits, zero-padded to four;
// empty for any other text.
QString productCode(const QString& designCode);

}  // namespace process
