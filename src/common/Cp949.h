#pragma once
// Code page 949 at the edges: settings files, table files and the line printer
// hold these bytes. Widths are byte widths; a Hangul syllable takes two.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace cp949 {

// Name of the converter for QStringEncoder/QStringDecoder ("CP949" is EUC-KR only).
inline constexpr const char* kConverterName = "windows-949";

QByteArray encode(QStringView text);
QString decode(const char* data, qsizetype size);
inline QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }

// Bytes the text takes in code page 949.
int width(QStringView text);
// Leading part that fits in `bytes` bytes without splitting a character.
QString left(QStringView text, int bytes);
// How many UTF-16 units of the text's leading part fit in `bytes` bytes without
// splitting a character; `used` receives the bytes they take.
qsizetype fittingUnits(QStringView text, int bytes, int* used = nullptr);
// Cut to `bytes` and pad with blanks on the right to exactly `bytes` bytes.
QString padRight(QStringView text, int bytes);
// Cut to `bytes` and pad with blanks on the left (right-justified).
QString padLeft(QStringView text, int bytes);
// Encoded, cut and blank-padded to exactly `bytes` bytes.
QByteArray fit(QStringView text, int bytes);
// Decoded slice of raw bytes: 1-based byte position and length; out of range gives what is there.
QString slice(const QByteArray& bytes, int pos1, int length);

}  // namespace cp949
