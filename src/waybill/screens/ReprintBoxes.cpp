/*
 * Ties line edits to the fields of the first record in the reprint buffer, kReprintArea. add()
 * creates a box and connects its typing to store(), which writes that one field back at each edit,
 * while load() fills the boxes from the record. Both go through row(), so a missing or empty
 * buffer gives blank boxes and discards typing. The loading_ flag keeps load() from writing its
 * own text back.
 */
#include "waybill/screens/ReprintBoxes.h"

#include "context/AppContext.h"
#include "platform/tables/Cursor.h"
#include "platform/tables/DataSession.h"
#include "masterdata/CarNumber.h"
#include "waybill/ManualIssue.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace waybill {

namespace {

// Turns a digit mask into a pattern that also accepts partly typed input. For "9,999.99" the whole
// part has 5 characters and the decimals 8 - 5 - 1 = 2, giving up to five digits or commas, then
// optionally a point and up to two digits.
void applyMask(QLineEdit* box, const QString& mask)
{
    if (mask.isEmpty()) return;
    if (mask == u"XXXX") {
        box->setMaxLength(4);
        return;
    }
    QString re;
    if (mask == u"9999.99.99") {
        // The later parts are optional, so a date can be typed from left to right.
        re = QStringLiteral("^[0-9]{0,4}(\\.[0-9]{0,2}(\\.[0-9]{0,2})?)?$");
    } else {
        const qsizetype dot = mask.indexOf(u'.');
        const QString whole = dot < 0 ? mask : mask.left(dot);
        re = QStringLiteral("^[0-9,]{0,%1}").arg(whole.size());
        if (dot >= 0) re += QStringLiteral("(\\.[0-9]{0,%1})?").arg(mask.size() - dot - 1);
        re += u'$';
    }
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(re), box));
}

// Moves the buffer to its first record; null means the area is not open or holds no record.
tables::Cursor* row(AppContext& ctx)
{
    tables::Cursor* buffer = ctx.data().area(kReprintArea);
    if (!buffer) return nullptr;
    buffer->goTop();
    return buffer->eof() ? nullptr : buffer;
}

}  // namespace

QLineEdit* maskedBox(const QString& name, const QString& mask, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    applyMask(box, mask);
    return box;
}

ReprintBoxes::ReprintBoxes(AppContext& ctx, QWidget* host) : QObject(host), ctx_(ctx), host_(host) {}

QLineEdit* ReprintBoxes::add(const QString& field, const QString& mask, bool readOnly)
{
    QLineEdit* box = maskedBox(field, mask, host_);
    if (readOnly) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    // Keyed in lower case; load() uses these keys as field names.
    boxes_.insert(field.toLower(), box);
    connect(box, &QLineEdit::textEdited, this, [this, field] { store(field); });
    return box;
}

void ReprintBoxes::load()
{
    tables::Cursor* buffer = row(ctx_);
    loading_ = true;
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) {
        QString text;
        if (buffer) {
            const int f = buffer->fieldIndex(it.key());
            if (f >= 0) {
                const tables::Field& def = buffer->structure()[f];
                switch (def.type) {
                case tables::FieldType::Numeric:
                case tables::FieldType::Float:
                    // The field's own decimals decide the format: 12.5 in a field with two
                    // decimals shows as "12.50". A field missing from the buffer leaves its box
                    // blank.
                    text = def.decimals > 0 ? buffer->number(it.key()).toString(def.decimals)
                                            : QString::number(buffer->integer(it.key()));
                    break;
                case tables::FieldType::Date: text = buffer->date(it.key()).toString(QStringLiteral("yyyy.MM.dd")); break;
                default: text = masterdata::rightTrimmed(buffer->text(it.key()));
                }
            }
        }
        it.value()->setText(text);
    }
    loading_ = false;
}

void ReprintBoxes::store(const QString& field)
{
    if (loading_) return;
    tables::Cursor* buffer = row(ctx_);
    QLineEdit* b = box(field);
    if (!buffer || !b) return;
    const int f = buffer->fieldIndex(field);
    if (f < 0) return;
    const tables::Field& def = buffer->structure()[f];
    QString text = b->text();
    try {
        switch (def.type) {
        case tables::FieldType::Numeric:
        case tables::FieldType::Float: {
            // Grouping commas are allowed by the mask but are not part of the number: "1,250" is
            // parsed as 1250.
            text.remove(u',');
            const Decimal d = Decimal::parse(text.trimmed());
            buffer->replace(f, def.decimals > 0 ? QVariant::fromValue(d.rounded(def.decimals)) : QVariant(int(d.toInt())));
            break;
        }
        case tables::FieldType::Date:
            buffer->replace(f, QDate::fromString(text.trimmed(), QStringLiteral("yyyy.MM.dd")));
            break;
        default: buffer->replace(f, text);
        }
    } catch (const tables::Error& e) {
        // The typed text stays in the box after a table error, so box and record can differ until
        // the next edit or load.
        ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
}

void ReprintBoxes::putTime(const QString& field)
{
    QLineEdit* b = box(field);
    if (!b) return;
    b->setText(ctx_.clock().now().toString(QStringLiteral("HHmm")));
    // setText does not emit textEdited, so the time, such as "0905", has to be stored explicitly.
    store(field);
}

// Reads the record, not the boxes, and returns an empty string when there is none.
QString ReprintBoxes::totalWeightText() const
{
    tables::Cursor* buffer = ctx_.data().area(kReprintArea);
    if (!buffer) return {};
    buffer->goTop();
    if (buffer->eof()) return {};
    return totalWeight(buffer->number(u"bincar"), buffer->number(u"lube")).toString(2);
}

}  // namespace waybill
