#pragma once
// A settings file of "[Section]" and "key=value" lines in code page 949, as the
// Windows profile calls write them. Names match whatever their case; writing a value
// changes its one line and keeps every other line as it was.
#include "platform/office/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace office {

class IniFile {
public:
    // Reads the file; a missing file is empty (and is created by save()).
    // Throws Error when it exists but cannot be read.
    explicit IniFile(const QString& path);

    const QString& path() const { return path_; }
    bool contains(const QString& section, const QString& key) const;
    // Surrounding blanks and double quotes removed; `fallback` when the key is missing.
    QString value(const QString& section, const QString& key, const QString& fallback = QString()) const;
    // Changes the key in place, adds it at the end of its section, or adds the section.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Writes the file; throws Error when it cannot.
    void save() const;

private:
    struct Found {
        qsizetype section = -1;  // line of the section header
        qsizetype end = -1;      // line after the section's last key or text line
        qsizetype key = -1;      // line of the key
    };
    Found find(const QString& section, const QString& key) const;

    QString line(qsizetype i) const;

    QString path_;
    QList<QByteArray> lines_;  // as read, so that lines not written keep their bytes
    QByteArray newline_ = "\r\n";
    bool endsWithNewline_ = true;
};

}  // namespace office
