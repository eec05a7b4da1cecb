/*
 * Keeps the table of the browse lists with their cursors and columns, finds one by name, and has
 * two helpers that place a list on the screen and open the design table for it.
 */
#include "masterdata/PickLists.h"

#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"

namespace masterdata {

namespace {

const QString kCaption = QStringLiteral("거래처/현장조회");

QList<PickListSpec> buildSpecs()
{
    // The last argument sets `trimmed`; in this table only browse3 uses it, for its four text
    // columns.
    auto col = [](const char* h, const char* f, int w, bool t = false) {
        return PickColumn{QString::fromUtf8(h), QString::fromUtf8(f), w, t};
    };
    return {
        {"browse1", "im_ger", kCaption, {col("코드", "d11_code", 55), col("거래처명", "d11_cname", 250), col("담 당 자", "D15_NAME", 150)}},
        {"browse2", "im_hyun", kCaption,
         {col("코드", "D16_CODE", 50), col("현장명 ", "D16_CNAME", 150), col("전화번호", "D16_tele", 100),
          col("특기사항", "D16_addr", 150), col("담 당 자", "D16_15NAME", 80), col("거 리", "D16_kiro", 60)}},
        {"browse3", "bhap_Search1", kCaption,
         {col("코드", "d14_code", 50), col("규격명 ", "D14_name", 180, true), col("입도", "MISIZE", 80, true),
          col("역청재료", "MIMATE", 150, true), col("채움재", "HONHWA", 120, true)}},
        {"browse4", "t_mdesign", kCaption, {col("코드", "CODE", 60), col("규격명 ", "gugyk", 180), col("이름 ", "MNAME", 180)}},
        {"browse5", "ger_Search", kCaption, {col("코드", "d11_code", 55), col("거래처명", "d11_cname", 250)}},
        {"browse6", "hyun_Search", kCaption, {col("코드", "d16_code", 50), col("현장명", "d16_cname", 250)}},
        {"browse7", "im_car2", kCaption,
         {col("코드", "CNO", 50), col("기사명", "NAME", 90), col("공차 ", "BINCAR", 60), col("차량번호", "REM", 110),
          col("연락처", "CELLPHONE", 110), col("적재량", "belong", 60)}},
        {"browse8", "c_차량", QStringLiteral("차량조회"), {col("코드", "CNO", 50), col("기사명", "NAME", 120)}},
    };
}

}  // namespace

const PickListSpec* pickListSpec(const QString& name)
{
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid.
    static const QList<PickListSpec> specs = buildSpecs();
    for (const PickListSpec& s : specs)
        if (s.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

QRect screenCells(int top, int left, int bottom, int right)
{
    // Cells (2, 10) to (12, 50) give x 60, y 24, width 240 and height 120. A negative top is
    // placed at 0, while the height still counts from the value given.
    return {QPoint(left * 6, qMax(0, top) * 12), QSize((right - left) * 6, (bottom - top) * 12)};
}

void fillMixDesigns(AppContext& ctx, const QString& set)
{
    // Set "01" opens MDBF\ascon01; surrounding blanks are dropped first. An error from opening
    // passes to the caller.
    const QString path = ctx.folder.resolve(QStringLiteral("MDBF\\ascon") + set.trimmed());
    ctx.data().openTable(0, QStringLiteral("t_mdesign"), path);
    ctx.data().select(QStringLiteral("t_mdesign"));
    ctx.data().current()->goTop();
}

}  // namespace masterdata
