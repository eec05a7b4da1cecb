#pragma once
// A layout file open for editing: its text, the layout that text parses to, edits
// of one object's attributes in its own line (the rest of the file stays as it is
// written) and a save in one step that refuses a text that does not parse.
#include "platform/report/Layout.h"

#include <QString>

#include <memory>
#include <optional>

namespace report {

// A layout's system name or report tag ("print\SONG30", "ger_SONG"): letters,
// digits, '_' and '-' in parts separated by '\' or '/'. False and the message otherwise.
bool checkLayoutName(const QString& name, QString* error);
// Text for one value of a layout line: false and the message at the first control
// character (a line break, a tab, NUL), which a line cannot hold. With `wholeFile`
// line breaks and tabs pass.
bool checkCharacters(QStringView text, bool wholeFile, QString* error);

// A record for previewing a layout without data: one text field per name its field
// expressions use that `values` does not know, holding that name.
std::unique_ptr<tables::MemoryCursor> sampleRecord(const Layout& layout, const Lookup& values);

// What the editor changes of an object.
enum class Property { X, Y, W, H, Text, Format, FontFamily, FontSize, Bold, Italic };

class LayoutDocument {
public:
    // Saves go to `path`; the text is read from `source` (path itself when empty).
    // A source that is not there gives an empty text. False and the message when it
    // cannot be read.
    bool open(const QString& path, const QString& source, QString* error);

    const QString& path() const { return path_; }
    const QString& text() const { return text_; }
    // Replaces the whole text; true when it parses (layout() follows it then).
    bool setText(const QString& text);
    // The layout of the text while it parses.
    const std::optional<Layout>& layout() const { return layout_; }
    // Why the text does not parse.
    const LayoutError& error() const { return error_; }
    // The object on a line of the text, while the text parses; null otherwise.
    const Object* objectAt(int line) const;

    // A property of the object on `line`: numbers and flags ("1"/"0") as parsed,
    // texts (caption or expression) and the format as written.
    QString value(int line, Property p) const;
    // Changes it in that line. A value with a character the format does not know, or
    // one that leaves the layout unparseable, is refused with the message and the
    // text stays as it was. An empty format, font or size falls back to the default.
    bool setValue(int line, Property p, const QString& value, QString* error);
    // The attribute `key` of the line as written ("" when it has none).
    QString attribute(int line, const QString& key) const;
    // Sets the attribute in the line (added when missing), with the same checks.
    bool setAttribute(int line, const QString& key, const QString& value, QString* error);

    bool modified() const { return text_ != saved_; }
    // Writes the text to path() in one step. A text that does not parse, or holds a
    // character the format does not know, is refused with the message and the file
    // is left as it was.
    bool save(QString* error);

private:
    // Sets (or with `remove` drops) the attribute under `keys` in a line.
    bool setKeys(int line, const QStringList& keys, const QString& value, bool isFlag, bool remove, QString* error);
    // Replaces line `line` (from 1) with `newLine` when the result parses.
    bool replaceLine(int line, const QString& newLine, QString* error);

    QString path_;
    QString text_;
    QString saved_;
    std::optional<Layout> layout_;
    LayoutError error_;
};

}  // namespace report
