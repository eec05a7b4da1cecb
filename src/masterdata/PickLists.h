#pragma once
// The pick lists browse1 to browse8: which cursor each shows, under which caption
// and with which columns. The list window is screens/PickListDialog.h.
#include "context/AppContext.h"

#include <QList>
#include <QString>

namespace masterdata {

struct PickColumn {
    QString header;
    QString field;
    int width = 80;
    bool trimmed = false;  // shown without leading and trailing blanks
};

struct PickListSpec {
    QString name;     // browse1 .. browse8
    QString alias;    // the cursor it shows
    QString caption;
    QList<PickColumn> columns;
};

// The spec of a member (case-insensitive), or nullptr.
const PickListSpec* pickListSpec(const QString& name);

// Fills t_mdesign from MDBF\ascon<set> and selects it. Throws tables::Error.
void fillMixDesigns(AppContext& ctx, const QString& set);

}  // namespace masterdata
