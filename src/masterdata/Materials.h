#pragma once
// The three small material lists of the pick-and-edit dialogs (aggregate, cement,
// admixture): their tables, work areas and columns, how a list is read and the
// code proposed for a new row.
#include "masterdata/PickProtocol.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tables { class Cursor; }

namespace masterdata {

struct MaterialSpec {
    PickDialog kind;
    int area;            // 0: the area holding the alias, else the first free one
    QString alias;
    QString table;
    QString codeField, nameField;
    QString windowTitle;
    QString word;        // title label: word + " 선택" / " 관리"
    QString codeLabel;
    QList<GridColumn> columns;
    int modeColumns;
    QString refusal;     // the add button's refusal
    QString keyWord;     // the key handler's word
    bool proposeAfterAdd;
};
const MaterialSpec& materialSpec(PickDialog kind);

// Reads the dialog's source from its table into its work area, ordered by code.
// Returns the cursor (nullptr when the read failed).
tables::Cursor* readMaterialSource(AppContext& ctx, const MaterialSpec& spec);
// The code proposed for an empty code box: '01' for an empty source, else the
// highest code plus one at its width; empty when the codes are used up.
QString proposeMaterialCode(const QStringList& codes);

}  // namespace masterdata
