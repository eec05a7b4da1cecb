#pragma once
// Caption translation by id: lng\<language>.lng is an INI file whose section
// "Text" holds one entry per caption id. A missing file, section or entry, or an
// empty entry, leaves the designed caption.
#include "platform/ui/IniText.h"

#include <QString>
#include <QStringList>

class WorkFolder;

class Captions {
public:
    Captions() = default;

    // Reads the file; false (and no captions) when it cannot be read.
    bool load(const QString& path);
    // Reads lng\<language>.lng of the working folder.
    bool loadLanguage(const WorkFolder& folder, const QString& language);
    void clear() { ini_ = IniText(); }

    QString text(const QString& id, const QString& designed) const;

    // Base names of the lng\*.lng files, first letter capitalised, sorted.
    static QStringList languages(const WorkFolder& folder);

private:
    IniText ini_;
};
