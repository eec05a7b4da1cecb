/*
 * Converts between UTF-16 text and code page 949 bytes, and measures, cuts and pads text by byte
 * width. Two lookup tables, built once from Qt's converter, serve both directions, while ASCII
 * bypasses them. The measuring functions count a character exactly as encode writes it, so the
 * width of a text equals its encoded size. Cutting rests on fittingUnits, and the padding
 * functions cut first and then fill, so a double-byte character is never split.
 */
#include "common/Cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <memory>
#include <mutex>

namespace cp949 {
namespace {

// Lead bytes 0x81..0xFE, trail bytes 0x41..0xFE.
constexpr int kLeadLo = 0x81, kLeadHi = 0xFE, kTrailLo = 0x41, kTrailHi = 0xFE;
// 190 trail positions form one row of the decode table. The pair B0 A1 is at (0xB0 - 0x81) * 190 +
// (0xA1 - 0x41) = 9026.
constexpr int kTrails = kTrailHi - kTrailLo + 1;

// In decode, too, 0 marks a pair that has no character.
struct Tables {
    std::array<char16_t, (kLeadHi - kLeadLo + 1) * kTrails> decode{};
    std::array<uint16_t, 65536> encode{};  // 0 = not mappable
};

// Builds the tables on first use; call_once makes concurrent first callers wait for the finished
// tables, which are only read afterwards.
const Tables& tables()
{
    static std::unique_ptr<Tables> t;
    static std::once_flag once;
    std::call_once(once, [] {
        t = std::make_unique<Tables>();
        // Stateless, so an invalid pair leaves nothing behind that could change how the next one
        // decodes.
        QStringDecoder dec(kConverterName, QStringDecoder::Flag::Stateless);
        QByteArray pair(2, '\0');
        for (int lead = kLeadLo; lead <= kLeadHi; ++lead) {
            for (int trail = kTrailLo; trail <= kTrailHi; ++trail) {
                pair[0] = char(lead);
                pair[1] = char(trail);
                QString s = dec.decode(pair);
                // A pair counts only if it yields exactly one UTF-16 unit other than the
                // replacement character.
                char16_t c = (s.size() == 1 && s[0] != QChar(0xFFFD)) ? s[0].unicode() : 0;
                t->decode[(lead - kLeadLo) * kTrails + (trail - kTrailLo)] = c;
                // If several pairs decode to one character, the lowest pair is kept for encoding.
                if (c && t->encode[c] == 0)
                    t->encode[c] = uint16_t((lead << 8) | trail);
            }
        }
    });
    return *t;
}

// Bytes one character takes: ASCII 1, a mapped character 2, anything else the
// single '?' it is written as.
inline int charWidth(char16_t c)
{
    if (c < 0x80) return 1;
    return tables().encode[c] ? 2 : 1;
}

// Length in UTF-16 units of the character at i (2 for a surrogate pair).
inline qsizetype unitLength(QStringView text, qsizetype i)
{
    return (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
}

}  // namespace

QByteArray encode(QStringView text)
{
    QByteArray out;
    // No UTF-16 unit takes more than two bytes, so the buffer does not have to grow.
    out.reserve(text.size() * 2);
    const Tables* t = nullptr;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        if (unitLength(text, i) == 2) {  // outside the code page: one '?'
            out.append('?');
            // Steps over the low surrogate, which would otherwise produce a second '?'.
            ++i;
            continue;
        }
        if (!t) t = &tables();
        uint16_t code = t->encode[c];
        if (code) {
            out.append(char(code >> 8));
            out.append(char(code & 0xFF));
        } else {
            out.append('?');
        }
    }
    return out;
}

QString decode(const char* data, qsizetype size)
{
    // Each byte yields at most one unit, so `size` units are enough; the unused tail is cut off at
    // the end.
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    qsizetype n = 0;
    const Tables* t = nullptr;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    for (qsizetype i = 0; i < size; ++i) {
        unsigned char b = p[i];
        if (b < 0x80) {
            dst[n++] = QChar(b);
            continue;
        }
        // A lead byte without a valid trail byte is consumed alone and becomes U+FFFD. The next
        // byte is then read afresh, so B0 20 gives U+FFFD and a blank.
        if (b >= kLeadLo && b <= kLeadHi && i + 1 < size && p[i + 1] >= kTrailLo && p[i + 1] <= kTrailHi) {
            if (!t) t = &tables();
            char16_t c = t->decode[(b - kLeadLo) * kTrails + (p[i + 1] - kTrailLo)];
            dst[n++] = c ? QChar(c) : QChar(0xFFFD);
            ++i;
        } else {
            dst[n++] = QChar(0xFFFD);
        }
    }
    out.truncate(n);
    return out;
}

int width(QStringView text)
{
    int w = 0;
    for (qsizetype i = 0; i < text.size(); i += unitLength(text, i))
        w += unitLength(text, i) == 2 ? 1 : charWidth(text[i].unicode());
    return w;
}

// For "가A나" and 4 bytes it takes 2 + 1, stops because the next character would make 5, and returns
// 2 units with `used` 3. Zero or negative `bytes` gives 0.
qsizetype fittingUnits(QStringView text, int bytes, int* used)
{
    int w = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype n = unitLength(text, i);
        const int cw = n == 2 ? 1 : charWidth(text[i].unicode());
        if (w + cw > bytes) break;
        w += cw;
        i += n;
    }
    if (used) *used = w;
    return i;
}

QString left(QStringView text, int bytes) { return text.left(fittingUnits(text, bytes)).toString(); }

// The cut can end a byte short, which the blanks make up: "가나" in 3 bytes becomes "가" and one
// blank.
QString padRight(QStringView text, int bytes)
{
    QString s = left(text, bytes);
    int w = width(s);
    if (w < bytes) s.append(QString(bytes - w, QLatin1Char(' ')));
    return s;
}

QString padLeft(QStringView text, int bytes)
{
    QString s = left(text, bytes);
    int w = width(s);
    if (w < bytes) s.prepend(QString(bytes - w, QLatin1Char(' ')));
    return s;
}

QByteArray fit(QStringView text, int bytes)
{
    QByteArray out = encode(left(text, bytes));
    if (out.size() < bytes) out.append(QByteArray(bytes - out.size(), ' '));
    return out;
}

// Positions count bytes, not characters, so a slice that ends between the two bytes of a character
// yields U+FFFD for the half. From 10 bytes, position 8 with length 5 gives the last three.
QString slice(const QByteArray& bytes, int pos1, int length)
{
    if (pos1 < 1 || length <= 0 || pos1 > bytes.size()) return {};
    qsizetype start = pos1 - 1;
    qsizetype len = qMin<qsizetype>(length, bytes.size() - start);
    return decode(bytes.constData() + start, len);
}

}  // namespace cp949
