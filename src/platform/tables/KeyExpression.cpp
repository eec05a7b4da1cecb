/*
 * Compiles an expression written as text into a closure that computes its result for the record a
 * cursor stands on. A recursive-descent parser reads the text once and builds nodes that carry a
 * kind, a number layout and an evaluator, so syntax, field names and operand kinds are checked
 * before a record is read. compileKey turns the top node into sortable text, while compileValue
 * keeps the value typed and pairs it with a field description. Field numbers are fixed during
 * compilation, so a result fits only cursors with the same structure.
 */
#include "platform/tables/KeyExpression.h"

#include "common/Cp949.h"
#include "platform/tables/Table.h"

#include <memory>

namespace tables {
namespace {

enum class Kind { Text, Number, Date, Logical };

// Result of evaluating a node. Only the member that matches the node's kind carries meaning; the
// others keep their defaults.
struct Value {
    QString text;
    Decimal number;
    QDate date;
    bool logical = false;
};

// A parsed part of the expression. The kind is known without reading a record, which lets
// operators and functions reject wrong operands while compiling.
struct Node {
    Kind kind = Kind::Text;
    int width = 20;     // numbers: width and places when shown as text
    int decimals = 0;
    // Reads from the cursor it is given at the call, not from the one used for parsing, and
    // captures its operands by copy, so it outlives the parser.
    std::function<Value(const Cursor&)> eval;
};

QString spaces(int n) { return QString(n < 0 ? 0 : n, u' '); }

// Right-aligns the number so that texts of one width line up by place: 5 in width 4 is three
// blanks and a 5. A number that does not fit becomes asterisks, so 1234 in width 3 gives ***, and
// the text keeps its width.
QString numberText(const Decimal& d, int width, int decimals)
{
    QString s = d.toString(decimals < 0 ? 0 : decimals);
    if (s.size() > width) return QString(width, u'*');
    return spaces(width - int(s.size())) + s;
}

}  // namespace

QString numericKey(const Decimal& value, int width, int decimals)
{
    // Leading blanks sort below digits, so in width 3 the 9 with two blanks comes before the 10
    // with one.
    if (value.units() >= 0) return numberText(value, width, decimals);
    // Below every blank-led positive key; larger magnitudes first.
    QString s = numberText(-value, width, decimals);
    // Each digit is replaced by its complement to 9 and each blank by a tilde, which sorts above
    // the digits. In width 3, -12 becomes ~87 and -5 becomes ~~4; they differ at the second
    // character, where 8 is below the tilde, so -12 comes first.
    for (QChar& c : s)
        if (c.isDigit()) c = QChar(u'9' - (c.unicode() - u'0'));
        else if (c == u' ') c = u'~';
    // The leading control character sorts below a blank, which puts negative keys ahead of the
    // blank-led ones. It also makes them one character longer than the width.
    return QChar(u'\x01') + s;
}

namespace {

// A blank date gives eight blanks, as long as a filled one, so it sorts before real dates and text
// joined after it stays in place.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : spaces(8); }

// Leading characters whose code-page-949 bytes fit in `bytes`.
QString leftBytes(const QString& s, int bytes) { return cp949::left(s, bytes < 0 ? 0 : bytes); }

// Characters starting at 1-based byte `start`, `length` bytes at most; a character that
// begins before `start` or would end past the length is left out.
QString substrBytes(const QString& s, int start, int length)
{
    QString out;
    int pos = 1;
    // The first byte position past the wanted range. Start 2 and length 2 give 4: with a two-byte
    // character followed by AB, the first character begins at byte 1 and is dropped, A at byte 3
    // is kept, and B at byte 4 ends the loop.
    int end = length < 0 ? INT_MAX : start + length;
    for (QChar c : s) {
        // Anything outside ASCII counts as two bytes, without converting the text.
        int w = c.unicode() < 0x80 ? 1 : 2;
        if (pos >= start && pos + w <= end) out.append(c);
        pos += w;
        if (pos >= end) break;
    }
    return out;
}

QString trimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}

QString trimLeft(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return s.mid(i);
}

class Parser {
public:
    // The text is copied but the cursor is only referenced; it serves to look up fields while
    // parsing and must live that long.
    Parser(const Cursor& c, const QString& e) : cursor_(c), text_(e) {}

    Node parse()
    {
        Node n = expression();
        skipBlanks();
        // Text left over after a full expression is an error. As + is the only operator, A-1 stops
        // here with -1 remaining.
        if (pos_ < text_.size()) fail(QStringLiteral("'%1' 앞에서 식이 끝나야 합니다").arg(text_.mid(pos_)));
        return n;
    }

private:
    [[noreturn]] void fail(const QString& why) const
    {
        // Both texts go in with one arg call, so a percent sign and digit inside the expression is
        // not taken for a placeholder.
        throw Error(QStringLiteral("인덱스 식이 잘못되었습니다 (%1): %2").arg(text_, why));
    }

    void skipBlanks()
    {
        while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
    }

    // Passes blanks, then consumes the character only if it comes next. On false nothing but
    // blanks has been skipped, so the caller can try another reading.
    bool take(QChar c)
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void expect(QChar c)
    {
        if (!take(c)) fail(QStringLiteral("'%1'이 있어야 합니다").arg(c));
    }

    // Reads terms joined by + from left to right, folding each into the left node. The left kind
    // decides the meaning: text joins, numbers add, and a date moves by days. A date must stand on
    // the left, and the result stays a date, so further numbers can follow.
    Node expression()
    {
        Node left = term();
        while (take(u'+')) {
            Node right = term();
            if (left.kind == Kind::Text && right.kind == Kind::Text) {
                // The evaluators are copied out first because left.eval is then replaced by a
                // closure that calls the old one.
                auto a = left.eval, b = right.eval;
                left.eval = [a, b](const Cursor& c) {
                    Value v = a(c);
                    v.text += b(c).text;
                    return v;
                };
            } else if (left.kind == Kind::Number && right.kind == Kind::Number) {
                auto a = left.eval, b = right.eval;
                left.eval = [a, b](const Cursor& c) {
                    Value v = a(c);
                    v.number = v.number + b(c).number;
                    return v;
                };
                left.width = std::max(left.width, right.width);
                // The larger number of places wins, so adding a whole number to one with 2 places
                // still shows 2.
                left.decimals = std::max(left.decimals, right.decimals);
            } else if (left.kind == Kind::Date && right.kind == Kind::Number) {
                auto a = left.eval, b = right.eval;
                left.eval = [a, b](const Cursor& c) {
                    Value v = a(c);
                    // A blank date stays blank whatever is added. A negative literal moves back,
                    // as in a date field + -1.
                    if (v.date.isValid()) v.date = v.date.addDays(b(c).number.toInt());
                    return v;
                };
            } else {
                fail(QStringLiteral("'+'의 양쪽 형식이 맞지 않습니다"));
            }
        }
        return left;
    }

    // Letters of any script count, so field names need not be ASCII. Returns empty text, without
    // an error, when no name starts here.
    QString identifier()
    {
        skipBlanks();
        qsizetype start = pos_;
        while (pos_ < text_.size() && (text_[pos_].isLetterOrNumber() || text_[pos_] == u'_')) ++pos_;
        return text_.mid(start, pos_ - start);
    }

    Node term()
    {
        skipBlanks();
        if (pos_ >= text_.size()) fail(QStringLiteral("식이 끝났습니다"));
        QChar c = text_[pos_];
        if (c == u'\'' || c == u'"' || c == u'[') {
            // A literal opened with a square bracket ends at the closing one, the others at the
            // same quote. There is no escape, so a quote inside the text needs another kind of
            // delimiter.
            QChar close = c == u'[' ? u']' : c;
            qsizetype end = text_.indexOf(close, pos_ + 1);
            if (end < 0) fail(QStringLiteral("문자열이 닫히지 않았습니다"));
            QString lit = text_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            Node n;
            n.kind = Kind::Text;
            n.eval = [lit](const Cursor&) {
                Value v;
                v.text = lit;
                return v;
            };
            return n;
        }
        if (c.isDigit() || c == u'.' || c == u'-') {
            // Steps over the first character whatever it is, since a minus sign is accepted only
            // there. The loop takes every digit and point, and the parse that follows decides
            // whether they form a number.
            qsizetype start = pos_++;
            while (pos_ < text_.size() && (text_[pos_].isDigit() || text_[pos_] == u'.')) ++pos_;
            bool ok = false;
            Decimal d = Decimal::parse(QStringView(text_).mid(start, pos_ - start), &ok);
            if (!ok) fail(QStringLiteral("숫자가 잘못되었습니다"));
            Node n;
            n.kind = Kind::Number;
            // The literal's own scale sets the places, while the width stays at the node's
            // default.
            n.decimals = d.scale();
            n.eval = [d](const Cursor&) {
                Value v;
                v.number = d;
                return v;
            };
            return n;
        }
        if (c == u'(') {
            ++pos_;
            Node n = expression();
            expect(u')');
            return n;
        }
        QString name = identifier();
        if (name.isEmpty()) fail(QStringLiteral("'%1'을 알 수 없습니다").arg(c));
        // Only an opening parenthesis makes a name a function, so a field may share a function's
        // name. Function names are matched in upper case, whatever case they were written in.
        if (take(u'(')) return function(name.toUpper());
        return fieldNode(name);
    }

    Node fieldNode(const QString& name)
    {
        // Looked up once here; the evaluators below capture the number and do no name search per
        // record.
        int f = cursor_.fieldIndex(name);
        if (f < 0) fail(QStringLiteral("필드 %1이 없습니다").arg(name));
        const Field& fd = cursor_.structure()[f];
        Node n;
        switch (fd.type) {
        case FieldType::Character:
        case FieldType::Memo:
            n.kind = Kind::Text;
            n.eval = [f](const Cursor& c) {
                Value v;
                v.text = c.value(f).toString();
                return v;
            };
            break;
        case FieldType::Numeric:
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Integer:
        case FieldType::Double: {
            n.kind = Kind::Number;
            // Places and width come from the field's type rather than from each value, so every
            // key of one field has the same layout.
            n.decimals = fd.type == FieldType::Currency ? 4 : (fd.type == FieldType::Integer ? 0 : fd.decimals);
            n.width = (fd.type == FieldType::Numeric || fd.type == FieldType::Float) ? fd.width
                      : fd.type == FieldType::Integer                               ? 11
                                                                                    : 20;
            int places = n.decimals;
            n.eval = [f, places](const Cursor& c) {
                Value v;
                QVariant x = c.value(f);
                // The value may arrive as a Decimal, a double or an integer. Doubles are converted
                // with the field's places, and anything else is read as a whole number.
                if (x.metaType() == QMetaType::fromType<Decimal>()) v.number = x.value<Decimal>();
                else if (x.typeId() == QMetaType::Double) v.number = Decimal::fromDouble(x.toDouble(), places);
                else v.number = Decimal(x.toLongLong(), 0);
                return v;
            };
            break;
        }
        case FieldType::Date:
            n.kind = Kind::Date;
            n.eval = [f](const Cursor& c) {
                Value v;
                v.date = c.value(f).toDate();
                return v;
            };
            break;
        case FieldType::DateTime:
            // Ordered as text yyyymmddhhmmss.
            n.kind = Kind::Text;
            // A blank value gives 14 blanks, the length of a filled one, so it sorts first and
            // later parts of a joined key keep their position.
            n.eval = [f](const Cursor& c) {
                Value v;
                QDateTime dt = c.value(f).toDateTime();
                v.text = dt.isValid() ? dt.toString(QStringLiteral("yyyyMMddHHmmss")) : spaces(14);
                return v;
            };
            break;
        case FieldType::Logical:
            n.kind = Kind::Logical;
            n.eval = [f](const Cursor& c) {
                Value v;
                v.logical = c.value(f).toBool();
                return v;
            };
            break;
        }
        return n;
    }

    std::vector<Node> arguments()
    {
        std::vector<Node> args;
        // Checked first so that empty parentheses give an empty list instead of a missing-term
        // error. The opening parenthesis has already been consumed by the caller.
        if (take(u')')) return args;
        do args.push_back(expression());
        while (take(u','));
        expect(u')');
        return args;
    }

    // Accepts the full name or a shortened form of at least four characters: SUBS stands for
    // SUBSTR, SUB does not. STR has only three letters and must be written in full.
    static bool named(const QString& name, const char* full)
    {
        QString f = QString::fromLatin1(full);
        return name == f || (name.size() >= 4 && f.startsWith(name));
    }

    void check(const std::vector<Node>& args, const QString& fn, std::initializer_list<Kind> kinds, int required)
    {
        // The kinds list every argument allowed and `required` says how many must be there, so
        // SUBSTR takes two or three. The count is tested before the loop, which therefore cannot
        // run past the end of the kinds.
        if (int(args.size()) < required || args.size() > kinds.size())
            fail(QStringLiteral("%1()의 인수 개수가 맞지 않습니다").arg(fn));
        auto k = kinds.begin();
        for (const Node& a : args)
            if (a.kind != *k++) fail(QStringLiteral("%1()의 인수 형식이 맞지 않습니다").arg(fn));
    }

    Node textResult(std::function<Value(const Cursor&)> eval)
    {
        Node n;
        n.kind = Kind::Text;
        n.eval = std::move(eval);
        return n;
    }

    Node function(const QString& name)
    {
        // Arguments are parsed before the name is looked at, so a mistake inside them is reported
        // ahead of an unknown function.
        std::vector<Node> args = arguments();
        if (named(name, "UPPER")) {
            check(args, name, {Kind::Text}, 1);
            auto a = args[0].eval;
            return textResult([a](const Cursor& c) {
                Value v = a(c);
                v.text = v.text.toUpper();
                return v;
            });
        }
        if (named(name, "DTOS")) {
            check(args, name, {Kind::Date}, 1);
            auto a = args[0].eval;
            return textResult([a](const Cursor& c) {
                Value v;
                v.text = dateText(a(c).date);
                return v;
            });
        }
        if (named(name, "STR")) {
            check(args, name, {Kind::Number, Kind::Number, Kind::Number}, 1);
            auto a = args[0].eval;
            // An empty function marks an argument left out; width then defaults to 10 and places
            // to 0, so STR(7) is nine blanks and a 7. Given ones are evaluated for each record and
            // may depend on fields.
            std::function<Value(const Cursor&)> w = args.size() > 1 ? args[1].eval : nullptr;
            std::function<Value(const Cursor&)> d = args.size() > 2 ? args[2].eval : nullptr;
            return textResult([a, w, d](const Cursor& c) {
                int width = w ? int(w(c).number.toInt()) : 10;
                int places = d ? int(d(c).number.toInt()) : 0;
                Value v;
                v.text = numberText(a(c).number, width, places);
                return v;
            });
        }
        if (named(name, "LEFT")) {
            check(args, name, {Kind::Text, Kind::Number}, 2);
            auto a = args[0].eval, n = args[1].eval;
            return textResult([a, n](const Cursor& c) {
                Value v = a(c);
                // The count is in bytes, so a two-byte character that would be split at the end is
                // left out.
                v.text = leftBytes(v.text, int(n(c).number.toInt()));
                return v;
            });
        }
        if (named(name, "SUBSTR")) {
            check(args, name, {Kind::Text, Kind::Number, Kind::Number}, 2);
            auto a = args[0].eval, s = args[1].eval;
            std::function<Value(const Cursor&)> l = args.size() > 2 ? args[2].eval : nullptr;
            return textResult([a, s, l](const Cursor& c) {
                Value v = a(c);
                // Without a third argument -1 is passed, which takes everything up to the end of
                // the text.
                v.text = substrBytes(v.text, int(s(c).number.toInt()), l ? int(l(c).number.toInt()) : -1);
                return v;
            });
        }
        if (named(name, "TRIM") || named(name, "RTRIM") || named(name, "LTRIM") || named(name, "ALLTRIM")) {
            check(args, name, {Kind::Text}, 1);
            auto a = args[0].eval;
            // LTRIM strips the left side only, TRIM and RTRIM the right only, ALLTRIM both.
            bool left = named(name, "LTRIM") || named(name, "ALLTRIM");
            bool right = !named(name, "LTRIM");
            return textResult([a, left, right](const Cursor& c) {
                Value v = a(c);
                if (right) v.text = trimRight(v.text);
                if (left) v.text = trimLeft(v.text);
                return v;
            });
        }
        if (named(name, "VAL")) {
            check(args, name, {Kind::Text}, 1);
            auto a = args[0].eval;
            Node n;
            n.kind = Kind::Number;
            // The places cannot be known from text before it is read, so keys made from this node
            // are laid out with 2.
            n.decimals = 2;
            n.eval = [a](const Cursor& c) {
                Value v;
                v.number = Decimal::leading(a(c).text);
                return v;
            };
            return n;
        }
        // Reached when no name matched. fail never returns, so the function needs no return value
        // here.
        fail(QStringLiteral("함수 %1()를 알 수 없습니다").arg(name));
    }

    const Cursor& cursor_;
    QString text_;
    qsizetype pos_ = 0;
};

}  // namespace

// Parses once and returns a closure that gives one text per record. Numbers go through numericKey
// with the node's fixed width and places, dates become yyyymmdd, and logical values become F or T,
// so false sorts before true.
Cursor::KeyFunction compileKey(const Cursor& cursor, const QString& expression)
{
    if (expression.trimmed().isEmpty()) throw Error(QStringLiteral("인덱스 식이 비었습니다."));
    Node n = Parser(cursor, expression).parse();
    auto eval = n.eval;
    switch (n.kind) {
    case Kind::Text: return [eval](const Cursor& c) { return eval(c).text; };
    case Kind::Number: {
        int w = n.width, d = n.decimals;
        return [eval, w, d](const Cursor& c) { return numericKey(eval(c).number, w, d); };
    }
    case Kind::Date: return [eval](const Cursor& c) { return dateText(eval(c).date); };
    case Kind::Logical: return [eval](const Cursor& c) { return eval(c).logical ? QStringLiteral("T") : QStringLiteral("F"); };
    }
    return {};
}

ValueExpression compileValue(const Cursor& cursor, const QString& expression)
{
    if (expression.trimmed().isEmpty()) throw Error(QStringLiteral("식이 비었습니다."));
    // A bare field name skips the parser and keeps the field's own description and stored value. A
    // memo field thus stays a memo instead of becoming character text.
    if (int f = cursor.fieldIndex(expression.trimmed()); f >= 0)
        return {cursor.structure()[f], [f](const Cursor& c) { return c.value(f); }};
    Node n = Parser(cursor, expression).parse();
    auto eval = n.eval;
    switch (n.kind) {
    case Kind::Text:
        // Text nodes do not track a length, so the width is given as 0.
        return {Field{QString(), FieldType::Character, 0, 0}, [eval](const Cursor& c) { return QVariant(eval(c).text); }};
    case Kind::Number:
        // The width is held between 1 and 20, whatever the node carries.
        return {Field{QString(), FieldType::Numeric, std::min(20, std::max(n.width, 1)), n.decimals},
                [eval](const Cursor& c) { return QVariant::fromValue(eval(c).number); }};
    case Kind::Date:
        return {Field{QString(), FieldType::Date, 8, 0}, [eval](const Cursor& c) { return QVariant(eval(c).date); }};
    case Kind::Logical:
        return {Field{QString(), FieldType::Logical, 1, 0}, [eval](const Cursor& c) { return QVariant(eval(c).logical); }};
    }
    return {};
}

void setOrder(Cursor& cursor, const QString& expression, bool descending)
{
    // A table keeps the expression, to compile it again when its structure changes.
    if (auto* table = dynamic_cast<Table*>(&cursor)) return table->setOrder(expression, descending);
    // An empty expression sets an empty key function, which restores physical order; `descending`
    // has no effect then.
    if (expression.trimmed().isEmpty()) cursor.setOrder(Cursor::KeyFunction{});
    else cursor.setOrder(compileKey(cursor, expression), descending);
}

}  // namespace tables
