/*
 * Lets the user edit a table's list of fields in a grid over an in-memory cursor, one record per
 * field. The records are the only copy of the edited state: structure() reads them back, and
 * inserting, removing or moving a field reads the whole list, changes it and writes all records
 * again through showFields(). Rows count from 0, records of the cursor from 1. editStructure()
 * runs the dialog and hands the result to its caller, which applies it to a table.
 */
#include "tools/screens/StructureDialog.h"

#include "context/AppContext.h"
#include "platform/ui/CursorTableModel.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tools {

namespace {

struct TypeName {
    tables::FieldType type;
    const char* name;
};
// The type letter comes from the enum's value; the texts serve only the tool tip. A type missing
// here is refused in the grid and read back as Character.
const TypeName kTypes[] = {
    {tables::FieldType::Character, "C 문자"}, {tables::FieldType::Numeric, "N 숫자"}, {tables::FieldType::Date, "D 날짜"},
    {tables::FieldType::Logical, "L 논리"},   {tables::FieldType::Memo, "M 메모"},    {tables::FieldType::DateTime, "T 일시"},
    {tables::FieldType::Integer, "I 정수"},   {tables::FieldType::Float, "F 실수"},   {tables::FieldType::Currency, "Y 금액"},
    {tables::FieldType::Double, "B 배정도"},
};

// These widths limit what a row can hold: 10 characters of name, one type letter, three digits of
// width and two of decimals.
const tables::Structure kRows{
    {QStringLiteral("NAME"), tables::FieldType::Character, 10, 0},
    {QStringLiteral("TYPE"), tables::FieldType::Character, 1, 0},
    {QStringLiteral("WIDTH"), tables::FieldType::Numeric, 3, 0},
    {QStringLiteral("DEC"), tables::FieldType::Numeric, 2, 0},
};

// Expects an upper-case letter, so callers convert first. An empty or longer string matches
// nothing.
bool knownType(const QString& letter)
{
    for (const TypeName& t : kTypes)
        if (letter == QChar(char(t.type))) return true;
    return false;
}

QString typeList()
{
    QStringList names;
    for (const TypeName& t : kTypes) names << QString::fromUtf8(t.name);
    return names.join(QStringLiteral(", "));
}

}  // namespace

StructureDialog::StructureDialog(const tables::Structure& structure, QWidget* parent)
    : QDialog(parent), rows_(std::make_unique<tables::MemoryCursor>(kRows))
{
    setWindowTitle(QStringLiteral("필드수정"));
    auto* lay = new QVBoxLayout(this);
    ui::GridColumn type(QStringLiteral("종류"), QStringLiteral("type"), 60, ui::Mask::text(), true);
    type.toolTip = typeList();
    model_ = new ui::CursorTableModel(rows_.get(),
                                      {{QStringLiteral("이름"), QStringLiteral("name"), 160, ui::Mask::text(), true},
                                       type,
                                       {QStringLiteral("폭"), QStringLiteral("width"), 60, ui::Mask::number(0, false), true},
                                       {QStringLiteral("소수"), QStringLiteral("dec"), 60, ui::Mask::number(0, false), true}},
                                      this);
    // A type is one of the engine's letters.
    model_->setStore([](tables::Cursor& r, int field, const QVariant&) {
        // Only the type column is checked. A lower-case letter passes, because structure()
        // converts it to upper case again when it reads the rows.
        return field != r.field(u"type") || knownType(r.trimmed(u"type").toUpper());
    });
    view_ = new QTableView(this);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    ui::bindGrid(view_, model_);
    showFields(structure, 0);
    lay->addWidget(view_, 1);
    auto* row = new QHBoxLayout;
    // Creates one button, connects it and adds it to the row, so the calls below differ only in
    // caption and action.
    const auto button = [&](const char* caption, auto fn) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, fn);
        row->addWidget(b);
    };
    button("추가", [this] { addField(); });
    // With no current row the index may be negative; the new field then goes to the top. The
    // remove and move actions ignore such a row instead.
    button("삽입", [this] { insertField(std::max(0, currentRow())); });
    button("삭제", [this] { removeField(currentRow()); });
    button("위로", [this] { moveField(currentRow(), -1); });
    button("아래로", [this] { moveField(currentRow(), 1); });
    lay->addLayout(row);
    auto* bb = new QDialogButtonBox(this);
    bb->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole);
    bb->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
    connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(bb);
    resize(520, 420);
}

int StructureDialog::currentRow() const { return model_->cursorRow(); }

// Replaces all rows and makes `current` the current one.
void StructureDialog::showFields(const tables::Structure& s, int current)
{
    rows_->zap();
    for (const tables::Field& f : s)
        rows_->appendRow({f.name, QString(QChar(char(f.type))), f.width, f.decimals});
    // The row is forced into range and turned into a record number: row 2 of 5 is record 3, and
    // row 9 of 5 becomes record 5. The check for records comes first, as std::clamp needs a lower
    // bound no greater than the upper.
    if (rows_->recordCount() > 0)
        rows_->go(std::clamp(current, 0, rows_->recordCount() - 1) + 1);
    // The rows were changed directly in the cursor, so the model has to be told to read them
    // afresh.
    model_->reset();
}

tables::Structure StructureDialog::structure() const
{
    tables::Structure s;
    for (int r = 1; r <= rows_->recordCount(); ++r) {
        rows_->readRecord(r, [&](const tables::Cursor& c) {
            tables::Field f;
            f.name = c.trimmed(u"name");
            const QString letter = c.trimmed(u"type").toUpper();
            // An empty or unknown letter is read as Character, so every row yields a valid type.
            f.type = tables::FieldType(knownType(letter) ? letter.at(0).toLatin1() : 'C');
            f.width = c.integer(u"width");
            f.decimals = c.integer(u"dec");
            // Types of a fixed width keep their own.
            if (f.type == tables::FieldType::Date || f.type == tables::FieldType::DateTime ||
                f.type == tables::FieldType::Double || f.type == tables::FieldType::Currency)
                f.width = 8;
            if (f.type == tables::FieldType::Logical) f.width = 1;
            if (f.type == tables::FieldType::Memo || f.type == tables::FieldType::Integer) f.width = 4;
            s.append(f);
        });
    }
    return s;
}

void StructureDialog::addField() { insertField(rows_->recordCount()); }

// The new field takes the place of `row` and pushes that one down; a row equal to the number of
// fields appends.
void StructureDialog::insertField(int row)
{
    tables::Structure s = structure();
    row = std::clamp(row, 0, int(s.size()));
    // The default name uses the count after the insertion: with three fields present the new one
    // is FIELD4.
    s.insert(row, {QStringLiteral("FIELD%1").arg(s.size() + 1), tables::FieldType::Character, 10, 0});
    showFields(s, row);
}

void StructureDialog::removeField(int row)
{
    tables::Structure s = structure();
    if (row < 0 || row >= s.size()) return;
    s.removeAt(row);
    // The field that moved up becomes current, or the new last one when the last was removed:
    // taking row 4 of 5 leaves row 3 current.
    showFields(s, std::min(row, int(s.size()) - 1));
}

// A move past either end is ignored, for instance the top row going up, where `to` is -1. The
// moved field stays current, so repeated clicks carry it further.
void StructureDialog::moveField(int row, int by)
{
    tables::Structure s = structure();
    const int to = row + by;
    if (row < 0 || row >= s.size() || to < 0 || to >= s.size()) return;
    s.move(row, to);
    showFields(s, to);
}

std::optional<tables::Structure> editStructure(AppContext& ctx, const tables::Structure& structure)
{
    StructureDialog dlg(structure);
    // Anything but acceptance gives no value, so the caller can tell a cancel from a structure
    // that was accepted unchanged.
    if (ctx.runModal(dlg, QStringLiteral("structure")) != QDialog::Accepted) return std::nullopt;
    // The dialog object outlives its modal run, so its rows can still be read here.
    return dlg.structure();
}

}  // namespace tools
