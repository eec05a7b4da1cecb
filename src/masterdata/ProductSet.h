#pragma once
// The products of the mix picker: the product set of work area 6, the product text
// a pick hands back and the next product code. The picker is screens/MixPicker.h.
#include "context/AppContext.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>

namespace tables { class Cursor; }

namespace masterdata {

inline constexpr int kMixPickerArea = 6;

// The 90-position product text of the current row: name 20, the first five
// positions of the size, bitumen material 35, filler or admixture 30.
QString productText(const tables::Cursor& products);
// The result of a pick: the stored code in 5 positions, one blank, the product text.
// Without a row: 96 blanks.
QString mixResult(const tables::Cursor* products);
// The picker's list columns; also the only fields an edit in the list may write
// (besides `type`).
struct MixListColumn {
    const char* header;
    const char* field;
};
const QList<MixListColumn>& mixListColumns();

// Next product code: the highest code plus one in four digits ('0001' for none);
// empty once the highest is 9999.
QString nextMixCode(const tables::Cursor& products);

// The product set of work area 6. Where the area holds a local table the rows are
// the file's; otherwise the area is a view of the sales table tovr140, which is
// read again on requery and receives the changes made here, except `type`, which
// the set keeps for its callers. A row appended to a view stays in the set only
// until its first value is typed: then it is stored with that value. A row never
// filled in is not stored and is gone at the next requery.
class ProductSet {
public:
    explicit ProductSet(AppContext& ctx) : ctx_(ctx) {}
    tables::Cursor* cursor() const;
    bool isView() const;
    // Reads the set again and puts it in code order. False when the read failed.
    bool requery();
    void orderByCode();
    // Writes a field of the current row (and of its tovr140 row). False when the store failed.
    bool write(const QString& field, const QVariant& value);
    bool append(const QString& code);
    bool removeCurrent();

private:
    AppContext& ctx_;
    QStringList unstored_;  // codes of rows appended to a view and not yet stored
};

}  // namespace masterdata
