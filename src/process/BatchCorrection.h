#pragma once
// The batch correction (sup_brow, sup_brow2): the day's batch table edited in place,
// then the print file RE<yymmdd>.TXT written anew from it and (unit 1) HAB rebuilt
// with one row per product code.
#include "context/AppContext.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tables { class Cursor; }

namespace process {

// The weighed fields of the unit's batch record in the order of its print slots, and
// the set fields; gtot is the sum of the weighed ones.
const QStringList& weighedFields(const QString& hogi);
const QStringList& setFields(const QString& hogi);
// gtot of the current record from its weighed fields.
void recomputeBatchTotal(tables::Cursor& record, const QString& hogi);

// "수동 수정"'s table, PATH_SUP + fileDate: dat1\DATA\ (unit 1) or dat<hogi>\DATA\.
QString correctionTable(const QString& hogi, const QDate& day);

// filesave: the print file of the work date from `batches` in record order, pages from
// 1, a load ending where ptgr changes, the day block always written. `progress` gets
// each batch's "<bno> 번 저장중..." (unit 1). HAB (unit 1) is emptied and refilled.
// False with `error` ("<file> 파일을 쓸 수 없습니다." and the system's message) when
// the file cannot be written.
bool rewritePrintFile(AppContext& ctx, tables::Cursor& batches, const std::function<void(const QString&)>& progress,
                      QString* error);

}  // namespace process
