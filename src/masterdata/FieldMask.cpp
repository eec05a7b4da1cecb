#include "masterdata/FieldMask.h"

#include <algorithm>

namespace masterdata {

namespace {

int total(const QList<int>& layout)
{
    int n = 0;
    for (int g : layout) n += g;
    return n;
}

int mostDigits(DigitForm form)
{
    int n = 0;
    for (const QList<int>& l : digitLayouts(form)) n = std::max(n, total(l));
    return n;
}

// The digits laid into the groups, a hyphen before every group that has a digit.
QString lay(const QString& digits, const QList<int>& layout)
{
    QString out;
    qsizetype at = 0;
    for (int i = 0; i < layout.size() && at < digits.size(); ++i) {
        if (i > 0) out += u'-';
        out += digits.mid(at, layout[i]);
        at += layout[i];
    }
    return out;
}

// The layout a run of digits typed without hyphens takes once it is finished.
QList<int> layoutOfDigits(DigitForm form, const QString& digits)
{
    const int n = int(digits.size());
    if (form == DigitForm::Phone) {
        // Seoul's area code has two digits, every other area code and mobile prefix three;
        // the number after it has three or four digits and then four. Eight digits
        // without a leading 0 are a nationwide number.
        const auto rest = [](int r) { return r == 7 ? QList<int>{3, 4} : r == 8 ? QList<int>{4, 4} : QList<int>{}; };
        if (digits.startsWith(QLatin1String("02"))) {
            const QList<int> r = rest(n - 2);
            return r.isEmpty() ? r : QList<int>{2} + r;
        }
        if (digits.startsWith(u'0')) {
            const QList<int> r = rest(n - 3);
            return r.isEmpty() ? r : QList<int>{3} + r;
        }
        return n == 8 ? QList<int>{4, 4} : QList<int>{};
    }
    for (const QList<int>& l : digitLayouts(form))
        if (total(l) == n) return l;
    return {};
}

// Groups typed between hyphens fit the start of a layout: every group before the last
// exactly, the last one (still being typed) up to its length.
bool fitsStartOfLayout(const QStringList& groups, const QList<int>& layout)
{
    if (groups.size() > layout.size()) return false;
    for (int i = 0; i < groups.size(); ++i) {
        const int len = int(groups[i].size());
        if (i + 1 < groups.size() ? len != layout[i] : len > layout[i]) return false;
    }
    return true;
}

QString examples(DigitForm form)
{
    switch (form) {
    case DigitForm::BusinessNumber: return QStringLiteral("123-45-67890");
    case DigitForm::ResidentNumber: return QStringLiteral("800101-1234567");
    case DigitForm::Postcode: return QStringLiteral("123-456, 04524");
    case DigitForm::Phone: return QStringLiteral("02-123-4567, 031-123-4567, 010-1234-5678");
    }
    return {};
}

}  // namespace

QList<QList<int>> digitLayouts(DigitForm form)
{
    switch (form) {
    case DigitForm::BusinessNumber: return {{3, 2, 5}};
    case DigitForm::ResidentNumber: return {{6, 7}};
    case DigitForm::Postcode: return {{3, 3}, {5}};
    case DigitForm::Phone: return {{3, 4, 4}, {2, 4, 4}, {3, 3, 4}, {2, 3, 4}, {4, 4}};
    }
    return {};
}

DigitTyping typeDigits(DigitForm form, const QString& typed, int cursor)
{
    DigitTyping out;
    QString digits;
    int digitsBeforeCursor = 0;
    for (int i = 0; i < typed.size(); ++i) {
        const QChar c = typed[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            if (i < cursor) ++digitsBeforeCursor;
        } else if (c != u'-' && c != u' ') {
            out.refusal = QStringLiteral("숫자와 하이픈(-)만 입력할 수 있습니다. 예) %1").arg(examples(form));
            return out;
        }
    }
    if (digits.size() > mostDigits(form)) {
        out.refusal = QStringLiteral("숫자는 %1자리까지만 입력할 수 있습니다.").arg(mostDigits(form));
        return out;
    }
    const QList<QList<int>> layouts = digitLayouts(form);
    const bool justTypedHyphen = cursor > 0 && cursor <= typed.size() && typed[cursor - 1] == u'-';

    if (layouts.size() == 1) {
        // One layout: the hyphens go where the layout has them, whatever was typed.
        const QList<int>& layout = layouts.front();
        out.text = lay(digits, layout);
        // A hyphen typed at the end of a full group stays, so the caret passes it.
        int boundary = 0;
        for (int i = 0; i + 1 < layout.size(); ++i) {
            boundary += layout[i];
            if (boundary == digits.size() && typed.trimmed().endsWith(u'-')) out.text += u'-';
        }
        // The caret after as many digits as stood before it, and past a hyphen just typed.
        int pos = 0, seen = 0;
        while (pos < out.text.size() && seen < digitsBeforeCursor) {
            if (out.text[pos].isDigit()) ++seen;
            ++pos;
        }
        if (justTypedHyphen && pos < out.text.size() && out.text[pos] == u'-') ++pos;
        out.cursor = pos;
        return out;
    }

    // Several layouts: the operator's hyphens tell which one; without them the digits
    // are laid out when the box is left.
    QString plain = typed;
    plain.remove(u' ');
    const QStringList groups = plain.split(u'-');
    if (groups.size() > 1) {
        bool ok = !groups.front().isEmpty();
        for (int i = 1; ok && i + 1 < groups.size(); ++i) ok = !groups[i].isEmpty();
        if (ok) ok = std::any_of(layouts.begin(), layouts.end(), [&](const QList<int>& l) { return fitsStartOfLayout(groups, l); });
        if (!ok) {
            out.refusal = QStringLiteral("이 형식으로는 입력할 수 없습니다. 예) %1").arg(examples(form));
            return out;
        }
    }
    out.text = plain;
    int removed = 0;
    for (int i = 0; i < cursor && i < typed.size(); ++i)
        if (typed[i] == u' ') ++removed;
    out.cursor = std::clamp(cursor - removed, 0, int(plain.size()));
    return out;
}

QString finishDigits(DigitForm form, const QString& typed)
{
    QString plain = typed;
    plain.remove(u' ');
    QString digits = plain;
    digits.remove(u'-');
    if (digits.isEmpty()) return {};
    for (const QChar c : digits)
        if (!c.isDigit() || c.unicode() >= 128) return typed.trimmed();
    if (plain.contains(u'-')) {
        // Hyphens typed: kept where a full layout has them; a trailing one is dropped.
        while (plain.endsWith(u'-')) plain.chop(1);
        const QStringList groups = plain.split(u'-');
        for (const QList<int>& l : digitLayouts(form)) {
            if (groups.size() != l.size()) continue;
            bool same = true;
            for (int i = 0; same && i < l.size(); ++i) same = groups[i].size() == l[i];
            if (same) return plain;
        }
        // Hyphens a layout does not take: the digits laid out afresh when their count fits.
        const QList<int> l = layoutOfDigits(form, digits);
        return l.isEmpty() ? plain : lay(digits, l);
    }
    const QList<int> l = layoutOfDigits(form, digits);
    return l.isEmpty() ? digits : lay(digits, l);
}

}  // namespace masterdata
