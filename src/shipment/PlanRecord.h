#pragma once
// The plan row `yejung` of the shipment database: its columns, its key, the
// product text it carries and the kind code that screens compare with `hon`.
#include <QDate>
#include <QString>
#include <QStringList>

namespace tables { class Cursor; }

namespace shipment {

// The kind code of a screen: `hon` 0 for the asphalt screen (`jepum_jong` 1), 1 otherwise.
inline int kindOf(int jepum_jong) { return jepum_jong == 1 ? 0 : 1; }

// The full key of one plan. Every statement on a plan matches all five parts.
// The highest plan number a day and kind may hold: the waybill prints the number in
// three places, so a plan numbered above it is refused when it is stored.
inline constexpr int kHighestPlanNumber = 999;
inline const QString kPlanNumbersFull = QStringLiteral("예정번호가 999번을 넘어 더 등록할 수 없습니다.");

struct PlanKey {
    QDate date;
    int hon = 0;
    int code = 0;
    QString 법인코드;
    QString 공장코드;
    bool operator==(const PlanKey&) const = default;
};
// The key of the plan at the cursor's current row.
PlanKey planKeyOf(const tables::Cursor& plans);

// The 49 columns in the order of the bulk insert, and which of them are numbers.
const QStringList& planColumns();
bool isNumberColumn(const QString& column);

// Text of `text` from code-page position `from` (1-based) for `count` positions;
// a character belongs to the part in which it starts.
QString positions(QStringView text, int from, int count);

// The 95-position product text: name 20, size 1-5, bitumen material 35, filler or
// admixture 30, size 6-10. Without the second size part the last five stay blank.
inline constexpr int kProductTextWidth = 95;
QString productText(const QString& name, const QString& size, const QString& material, const QString& filler,
                    bool secondSizePart = true);

// The parts a reader takes back out of a product text.
struct ProductParts {
    QString name;      // 1-20
    QString size;      // 21-25 followed by 91-95
    QString material;  // 26-60
    QString filler;    // 61-90
};
ProductParts splitProductText(const QString& bhap);

}  // namespace shipment
