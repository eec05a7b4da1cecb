#pragma once
// The product and specification register 규격: the products of tovr140 with their
// names, kinds, temperatures, prices, material quantities and KS flag. The screen
// is screens/ProductRegisterScreen.h.
#include "common/Decimal.h"
#include "context/AppContext.h"
#include "masterdata/FieldCheck.h"
#include "platform/tables/Cursor.h"

#include <QMap>
#include <QString>

#include <memory>
#include <vector>

namespace masterdata {

// One product: values by column name (as the screen's boxes hold them).
using ProductValues = QMap<QString, QString>;

struct ProductField {
    QString column;
    QString box;     // the entry box
    enum Kind { Text, Number, Price, Ks } kind = Text;
    int width = 0;   // texts: characters kept
};
// The 30 stored columns, in the order the insert names them.
const std::vector<ProductField>& productFields();

std::unique_ptr<tables::MemoryCursor> readProductList(AppContext& ctx);
// The code "신규입력" proposes: the list's highest code plus one in 4 digits
// (an empty list starts from 0001 and so proposes 0002).
QString nextProductCode(tables::Cursor& list);
// A listed code matches a typed one when, without blanks, it begins with it.
bool productCodeMatches(const QString& listed, const QString& typed);
// A typed number: blanks around it and thousands commas dropped, its leading digits read.
Decimal readNumber(const QString& text);
// "KS" or "비KS" for a stored flag (no value counts as KS).
QString ksText(const QVariant& stored);

// What the product's column holds (a byte width for texts).
ColumnRule productRule(const ProductField& f);
// The first value of `v` that its column cannot hold, as the message; empty when all fit.
QString productProblem(const ProductValues& v);
// Texts trimmed and cut, numbers read, the KS flag 0 or 1: the values as stored.
QVariantList productRowValues(const ProductValues& v);
// Registration: refuses an empty or existing code (checked again inside the insert's
// transaction) and values that do not fit. True when stored.
bool registerProduct(AppContext& ctx, const ProductValues& v, tables::Cursor* list);
// Modification: one update keyed by the code (an insert when new). True when stored.
bool modifyProduct(AppContext& ctx, const ProductValues& v);
// Deletion after the question; an empty code, or one that no row holds exactly,
// is reported as nothing deleted. *select gets the code to make current afterwards.
bool deleteProduct(AppContext& ctx, const QString& typedCode, tables::Cursor* list, QString* select);

}  // namespace masterdata
