#pragma once
// Style files Styles\<name>.INI: a comment block, an empty line and the section
// RIBBON with the 28 style entries, with a JPEG preview of the same base name.
#include <QString>
#include <QStringList>

class QWidget;
class RibbonStyle;
struct StyleSettings;

namespace stylefile {

inline constexpr const char* kSection = "RIBBON";
inline constexpr int kPreviewWidth = 450;
inline constexpr int kPreviewHeight = 334;

// The comment block that opens every style file this program writes.
const QStringList& commentBlock();

// A style file is one whose section RIBBON has an entry .Backcolor1.
bool isStyleFile(const QString& path);

// Loads the file into the style: entries the file lacks are first added to it
// with the style's current values; then every entry is read back, with the
// out-of-range numbers reset and the animation speed kept. A malformed colour or an
// empty font name keeps the value in use. The style's loaded file is not changed.
// False with a message when the file cannot be read, or cannot take the entries it
// lacked (the values it holds are applied all the same).
bool load(RibbonStyle& style, const QString& path, QString* error = nullptr);

// Replaces the file by the comment block, the empty line and every entry with
// the style's values (read back by the rules of load()), and makes it the loaded
// style file.
bool save(RibbonStyle& style, const QString& path, QString* error = nullptr);

// Picture path of a style file: its last four characters replaced by ".jpg".
QString previewPath(const QString& stylePath);
// Grabs the window, reduces it to 450 x 334 and writes it as JPEG beside the style file.
bool savePreview(QWidget* window, const QString& stylePath, QString* error = nullptr);

// Style files of a folder, in name order.
struct Entry {
    QString shown;    // file name, first letter capital and the rest small
    QString path;     // full path of the INI file
    QString preview;  // full path of its JPEG, empty when there is none
};
QList<Entry> entries(const QString& folder);

}  // namespace stylefile
