#pragma once
// Mix entry helpers without a window: the next product (mix) code of a code
// category, and the material quantities of one mix number's designs (work area 53)
// that the browse mixbrow shows (screens/MixBrowseWindow.h).
#include "context/AppContext.h"

#include <QList>
#include <QString>

#include <optional>

namespace tables { class Cursor; }

namespace masterdata {

// The code that follows `last` in its category ("0042" gives "0043"); the category
// alone with "001" when `last` is empty; empty when the category's 999 serials are used.
QString nextMixCode(const QString& category, const QString& last);

struct MixColumn {
    QString field;
    QString heading;
};
// The browse's columns; the four aggregate columns are named by PP's g1 to g4.
QList<MixColumn> mixBrowseColumns(const QStringList& aggregateColumns);

struct MixDesignBrowse {
    tables::Cursor* designs;
    QList<MixColumn> columns;
    QString title;
};
// Filters the designs to the mix number and copies the aggregate quantities into
// gol1..gol4. A number without designs gets a message box and nothing.
std::optional<MixDesignBrowse> selectMixDesigns(AppContext& ctx, const QString& mixNumber);

}  // namespace masterdata
