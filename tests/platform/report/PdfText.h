#pragma once
// The text of a PDF as poppler's pdftotext lays it out, and where a text sits in it.
// Comparisons ignore blanks: Qt's PDF output maps the blank of some fonts to a
// control character or leaves it out, which pdftotext then shows as it is.
#include "support/TestSupport.h"

#include <QStringList>
#include <QtTest>

namespace testsupport {

inline QString pdfText(const QString& path)
{
    QByteArray out, err;
    const int rc = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                     QStringLiteral("-")},
                       &out, &err);
    if (rc != 0) return QStringLiteral("<pdftotext failed %1: %2>").arg(rc).arg(QString::fromUtf8(err));
    return QString::fromUtf8(out);
}

// The text without blanks and control characters.
inline QString squeezed(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (!c.isSpace() && c.category() != QChar::Other_Control) out += c;
    return out;
}

// Line, and place within the squeezed line, of the first occurrence of `text`
// (blanks ignored); (-1, -1) when it is not there.
inline QPair<int, int> placeOf(const QString& pdf, const QString& text)
{
    const QStringList lines = pdf.split(u'\n');
    const QString needle = squeezed(text);
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype c = squeezed(lines[i]).indexOf(needle);
        if (c >= 0) return {i, int(c)};
    }
    return {-1, -1};
}

inline bool holds(const QString& pdf, const QString& text) { return placeOf(pdf, text).first >= 0; }

}  // namespace testsupport
