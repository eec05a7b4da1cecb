#pragma once
// Order keys from key expressions over a cursor's fields, e.g.
//   CODE + DTOS(DDATE)   UPPER(NAME)   STR(QTY, 10, 2)   LEFT(NAME, 4)   SUBSTR(CODE, 2, 3)
//   TRIM(A) + 'x'        RTRIM / LTRIM / ALLTRIM   VAL(TEXT)
// Field names are case-insensitive; function names may be cut to four letters. A number
// key is right-aligned text of its field's width (see numericKey), a date yyyymmdd, a
// logical T or F. STR() gives plain text, ordered as text.
// Text positions and lengths count code-page-949 bytes and never split a syllable.
// VAL() takes the number from the leading digits of a text ("12ab" is 12, "x" is 0).
#include "platform/tables/Cursor.h"

namespace tables {

// Throws Error naming the expression when it is bad (unknown field or function,
// wrong arguments, mixed types, syntax).
Cursor::KeyFunction compileKey(const Cursor& cursor, const QString& expression);

// An expression giving typed values: text as QString, numbers as Decimal, dates as
// QDate, logicals as bool. A bare field name gives the field's own value and keeps its
// field; other expressions get a field of their kind (text width 0: not known before
// the values are seen). Throws Error as compileKey does.
struct ValueExpression {
    Field field;
    std::function<QVariant(const Cursor&)> value;
};
ValueExpression compileValue(const Cursor& cursor, const QString& expression);

// Key text of a number as a numeric key expression gives it: right-aligned for values
// from zero up; a negative value gets a leading \x01 and complemented digits, so that
// numbers order by value. Use it to seek a number on such an order.
QString numericKey(const Decimal& value, int width, int decimals);

// Sets the order of any cursor from a key expression; empty text restores physical order.
void setOrder(Cursor& cursor, const QString& expression, bool descending = false);

}  // namespace tables
