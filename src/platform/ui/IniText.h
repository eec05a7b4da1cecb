#pragma once
// An INI file kept as its lines, so that comments, blank lines, other sections and
// the order of the keys survive a change. Sections and keys match ignoring case.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class IniText {
public:
    // How the bytes of the file are read and written back.
    enum class Encoding { Cp949, Utf8, Utf8Bom };

    IniText() = default;
    // UTF-8 when the bytes carry a BOM or are valid UTF-8, code page 949 otherwise.
    static IniText fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;  // every line ended by CR LF

    // False, with a message, when the file cannot be read or written.
    bool load(const QString& path, QString* error = nullptr);
    bool save(const QString& path, QString* error = nullptr) const;

    const QStringList& lines() const { return lines_; }
    void appendLine(const QString& line) { lines_.append(line); }
    Encoding encoding() const { return encoding_; }
    void setEncoding(Encoding e) { encoding_ = e; }

    bool hasSection(const QString& section) const;
    // Value of the first entry of the key in the section, blanks trimmed; nullopt when absent.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Replaces the entry in place, or adds it after the section's last entry, or adds
    // the section at the end of the file.
    void setValue(const QString& section, const QString& key, const QString& value);
    QStringList keys(const QString& section) const;

private:
    struct Range {
        int header = -1;  // line of "[section]", -1 when absent
        int end = -1;     // one past the section's last line
    };
    Range find(const QString& section) const;
    static bool entry(const QString& line, QString* key, QString* value);

    QStringList lines_;
    Encoding encoding_ = Encoding::Cp949;
};
