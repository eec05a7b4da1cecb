/*
 * Keeps the rows of the mix picker's work area and carries edits of them to tovr140. The area
 * holds either an open table, which is edited in place, or a view read by a select, and isView
 * decides which way a change goes. In a view, write sends one statement and then reads the view
 * again, while append adds a local row whose code waits in unstored_ until a first value is
 * written. Reading again drops rows still waiting. The free functions lay a product out as
 * fixed-width text and propose codes.
 */
#include "masterdata/ProductSet.h"

#include "common/Cp949.h"
#include "masterdata/StaffRegister.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/DataRouting.h"

namespace masterdata {

namespace {

QString codeOf(const tables::Cursor& c) { return c.text(u"d14_code"); }

// A column name cannot be bound as a parameter, and write puts it into the text of its statement,
// so only the list's columns and `type` are let through.
bool writableField(const QString& field)
{
    if (field.compare(u"type", Qt::CaseInsensitive) == 0) return true;
    for (const MixListColumn& c : mixListColumns())
        if (field.compare(QString::fromUtf8(c.field), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool isType(const QString& field) { return field.compare(u"type", Qt::CaseInsensitive) == 0; }


// The rows of a view with its text fields as wide as the picker writes them: the
// 90-position product text in `type`, and the list's columns for a row appended
// (a view's fields are only as wide as the longest value read).
std::unique_ptr<tables::MemoryCursor> withRoom(std::unique_ptr<tables::MemoryCursor> rows)
{
    static const QList<QPair<QString, int>> widths{{"d14_code", 4}, {"d14_name", 20}, {"MISIZE", 10}, {"MIMATE", 50},
                                                   {"HONHWA", 30},  {"MINONDO1", 3},  {"MAXONDO1", 3}, {"type", 90}};
    tables::Structure s = rows->structure();
    bool narrow = false;
    for (const auto& [name, width] : widths) {
        const int i = rows->fieldIndex(name);
        // Fields are widened, never narrowed: a d14_name read 12 wide becomes 20, one already 30
        // wide stays. Missing and non-character fields are passed over.
        if (i < 0 || s[i].type != tables::FieldType::Character || s[i].width >= width) continue;
        s[i].width = width;
        narrow = true;
    }
    if (!narrow) return rows;
    auto wide = std::make_unique<tables::MemoryCursor>(s);
    // Only widths differ between the two structures, so the values can be copied by position.
    rows->scan([&](tables::Cursor& r) {
        QVariantList values;
        for (int i = 0; i < r.fieldCount(); ++i) values << r.value(i);
        wide->appendRow(values);
    });
    return wide;
}

}  // namespace

// Besides describing the list, these fields decide what ProductSet::write accepts; a column added
// here can also be written to tovr140.
const QList<MixListColumn>& mixListColumns()
{
    static const QList<MixListColumn> columns{
        {"코드", "d14_code"},           {"종류및규격", "d14_name"},   {"입도", "MISIZE"},
        {"아스팔트종류", "MIMATE"},      {"채움재의종류", "HONHWA"},   {"최저온도값", "MINONDO1"},
        {"최고온도값", "MAXONDO1"},
    };
    return columns;
}

// The pads of 20, 5, 35 and 30 add up to 90, the room withRoom gives the field `type`; a change
// here needs the same change there.
QString productText(const tables::Cursor& p)
{
    return cp949::padRight(p.text(u"d14_name"), 20) + cp949::padRight(p.text(u"MISIZE"), 5) +
           cp949::padRight(p.text(u"MIMATE"), 35) + cp949::padRight(p.text(u"HONHWA"), 30);
}

QString mixResult(const tables::Cursor* p)
{
    // As long as a real result, 5 for the code, 1 blank and 90 for the product text, so the layout
    // is the same with and without a product.
    if (!p || p->eof()) return QString(96, u' ');
    return cp949::padRight(codeOf(*p), 5) + u' ' + productText(*p);
}

QString nextMixCode(const tables::Cursor& products)
{
    // Scanning needs a cursor that can move. The record is restored below, so the caller's const
    // cursor ends where it was.
    auto& c = const_cast<tables::Cursor&>(products);
    const int keep = c.recno();
    int highest = 0;
    // Compares numbers, not texts, so codes of different length are ranked by value. Codes 0007
    // and 0012 give 0013, and no rows give 0001.
    c.scan([&](tables::Cursor& r) { highest = std::max(highest, int(Decimal::leading(r.text(u"d14_code").trimmed()).toInt())); });
    c.go(keep);
    // No four-digit code is left after 9999; the empty text tells the caller so.
    if (highest >= 9999) return {};
    return QStringLiteral("%1").arg(highest + 1, 4, 10, QChar(u'0'));
}

// ---------------------------------------------------------------- product set

tables::Cursor* ProductSet::cursor() const { return ctx_.data().area(kMixPickerArea); }

// An area with nothing open also counts as a view, which lets requery fill it for the first time.
bool ProductSet::isView() const { return !ctx_.data().table(kMixPickerArea); }

void ProductSet::orderByCode()
{
    if (tables::Cursor* c = cursor()) c->setOrder([](const tables::Cursor& r) { return r.text(u"d14_code"); });
}

// Reads a view afresh, or just reorders a table, and goes to the first row. The former position is
// lost, so a caller that needs its row must look it up again.
bool ProductSet::requery()
{
    if (isView()) {
        QString alias = ctx_.data().aliasOf(kMixPickerArea);
        if (alias.isEmpty()) alias = QStringLiteral("im_baehap");
        std::unique_ptr<tables::MemoryCursor> rows;
        // Returns before the area is touched: after a failed select the old rows and the codes
        // waiting in unstored_ are still there.
        if (ctx_.sql().select(ctx_.state.nhnd, QStringLiteral("select * from tovr140"), sql::Lookup{}, rows) != sql::Done)
            return false;
        ctx_.data().open(kMixPickerArea, alias, withRoom(std::move(rows)));
        ctx_.data().select(kMixPickerArea);
        unstored_.clear();
    }
    orderByCode();
    if (tables::Cursor* c = cursor()) c->goTop();
    return cursor() != nullptr;
}

bool ProductSet::write(const QString& field, const QVariant& value)
{
    tables::Cursor* c = cursor();
    if (!c || c->eof() || !writableField(field)) return false;
    // Read before the replace, because writing d14_code changes the row's code while the where
    // clause still needs the old one.
    const QString key = codeOf(*c);
    try {
        c->replace(field, value);
    } catch (const tables::Error&) {
        return false;
    }
    // A table row is finished with the replace, and `type` is kept in the row without being sent
    // to the database.
    if (!isView() || isType(field)) return true;
    const bool unstored = unstored_.contains(key.trimmed());
    if (unstored) {
        // An appended row is stored with its first value; its code alone is no product.
        if (field.compare(u"d14_code", Qt::CaseInsensitive) == 0) {
            // The row goes on waiting under its new code, so that the next write still finds it as
            // unstored.
            unstored_.replace(unstored_.indexOf(key.trimmed()), value.toString().trimmed());
            return true;
        }
        if (value.toString().trimmed().isEmpty()) return true;
    }
    // After append("0013"), the first text written to d14_name inserts code and name together. The
    // requery that follows empties unstored_, so later values of that product are sent as updates.
    const QString stmt = unstored ? QStringLiteral("insert into tovr140 (d14_code, %1) values (?v_key, ?v_value)").arg(field)
                                  : QStringLiteral("update tovr140 set %1 = ?v_value where d14_code = ?v_key").arg(field);
    // Text is sent as given, since the view's field may have cut it to its width. The code and
    // values of other types are sent in the form the row took on.
    const QVariant stored = field.compare(u"d14_code", Qt::CaseInsensitive) == 0 || value.typeId() != QMetaType::QString
                                ? c->value(field)
                                : value;
    if (shell::데이타처리(ctx_, stmt, QStringLiteral("tovr140"), {}, {}, unstored ? QStringLiteral("W") : QStringLiteral("U"),
                       sql::lookupFrom({{QStringLiteral("v_value"), stored}, {QStringLiteral("v_key"), key}})) != sql::Done)
        return false;
    // The view's fields are as wide as the values read; read it again so that the row holds the whole text.
    const QString now = field.compare(u"d14_code", Qt::CaseInsensitive) == 0 ? value.toString() : key;
    if (!requery()) return false;
    c = cursor();
    // requery went to the first row, so the edited product is looked up again, by its new code if
    // that was the field written. False if it is not among the rows read.
    return c->locate([&](const tables::Cursor& r) { return r.text(u"d14_code").trimmed() == now.trimmed(); });
}

bool ProductSet::append(const QString& code)
{
    tables::Cursor* c = cursor();
    if (!c) return false;
    c->appendBlank();
    c->replace(u"d14_code", code);
    // Kept trimmed, as write and removeCurrent look it up, because the field's text may carry
    // trailing blanks.
    if (isView()) unstored_.append(code.trimmed());
    return true;
}

bool ProductSet::removeCurrent()
{
    tables::Cursor* c = cursor();
    if (!c || c->eof()) return false;
    // removeAll both asks whether the row was waiting and forgets it. Such a row, like one of a
    // table, needs no statement and is deleted in place.
    if (!isView() || unstored_.removeAll(codeOf(*c).trimmed()) > 0) {
        c->deleteRecord();
        return true;
    }
    const int r = shell::데이타처리(ctx_, {}, QStringLiteral("tovr140"), QStringLiteral("d14_code = ?v_code"), {},
                                 QStringLiteral("D"), sql::lookupFrom({{QStringLiteral("v_code"), codeOf(*c)}}));
    // The row leaves the view by being read again, not by a local delete; a failed reading also
    // gives false, although the product is already gone from the database.
    return r == sql::Done && requery();
}

}  // namespace masterdata
