#include "tools/screens/StructureDialog.h"

#include "context/AppContext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tools {

namespace {

struct TypeName {
    tables::FieldType type;
    const char* name;
};
const TypeName kTypes[] = {
    {tables::FieldType::Character, "C 문자"}, {tables::FieldType::Numeric, "N 숫자"}, {tables::FieldType::Date, "D 날짜"},
    {tables::FieldType::Logical, "L 논리"},   {tables::FieldType::Memo, "M 메모"},    {tables::FieldType::DateTime, "T 일시"},
    {tables::FieldType::Integer, "I 정수"},   {tables::FieldType::Float, "F 실수"},   {tables::FieldType::Currency, "Y 금액"},
    {tables::FieldType::Double, "B 배정도"},
};

}  // namespace

StructureDialog::StructureDialog(const tables::Structure& structure, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("필드수정"));
    auto* lay = new QVBoxLayout(this);
    table_ = new QTableWidget(0, 4, this);
    table_->setHorizontalHeaderLabels({QStringLiteral("이름"), QStringLiteral("종류"), QStringLiteral("폭"), QStringLiteral("소수")});
    for (const tables::Field& f : structure) {
        table_->insertRow(table_->rowCount());
        setRow(table_->rowCount() - 1, f);
    }
    lay->addWidget(table_, 1);
    auto* row = new QHBoxLayout;
    const auto button = [&](const char* caption, auto fn) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, fn);
        row->addWidget(b);
    };
    button("추가", [this] { addField(); });
    button("삽입", [this] { insertField(std::max(0, table_->currentRow())); });
    button("삭제", [this] { removeField(table_->currentRow()); });
    button("위로", [this] { moveField(table_->currentRow(), -1); });
    button("아래로", [this] { moveField(table_->currentRow(), 1); });
    lay->addLayout(row);
    auto* bb = new QDialogButtonBox(this);
    bb->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole);
    bb->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
    connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(bb);
    resize(520, 420);
}

void StructureDialog::setRow(int row, const tables::Field& f)
{
    table_->setItem(row, 0, new QTableWidgetItem(f.name));
    auto* type = new QComboBox(table_);
    for (const TypeName& t : kTypes) type->addItem(QString::fromUtf8(t.name), QChar(char(t.type)));
    type->setCurrentIndex(std::max(0, type->findData(QChar(char(f.type)))));
    table_->setCellWidget(row, 1, type);
    table_->setItem(row, 2, new QTableWidgetItem(QString::number(f.width)));
    table_->setItem(row, 3, new QTableWidgetItem(QString::number(f.decimals)));
}

tables::Structure StructureDialog::structure() const
{
    tables::Structure s;
    for (int r = 0; r < table_->rowCount(); ++r) {
        tables::Field f;
        f.name = table_->item(r, 0) ? table_->item(r, 0)->text().trimmed() : QString();
        const auto* type = qobject_cast<QComboBox*>(table_->cellWidget(r, 1));
        f.type = tables::FieldType(type ? type->currentData().toChar().toLatin1() : 'C');
        f.width = table_->item(r, 2) ? table_->item(r, 2)->text().toInt() : 0;
        f.decimals = table_->item(r, 3) ? table_->item(r, 3)->text().toInt() : 0;
        // Types of a fixed width keep their own.
        if (f.type == tables::FieldType::Date || f.type == tables::FieldType::DateTime || f.type == tables::FieldType::Double ||
            f.type == tables::FieldType::Currency)
            f.width = 8;
        if (f.type == tables::FieldType::Logical) f.width = 1;
        if (f.type == tables::FieldType::Memo || f.type == tables::FieldType::Integer) f.width = 4;
        s.append(f);
    }
    return s;
}

void StructureDialog::addField() { insertField(table_->rowCount()); }

void StructureDialog::insertField(int row)
{
    row = std::clamp(row, 0, table_->rowCount());
    table_->insertRow(row);
    setRow(row, {QStringLiteral("FIELD%1").arg(table_->rowCount()), tables::FieldType::Character, 10, 0});
    table_->setCurrentCell(row, 0);
}

void StructureDialog::removeField(int row)
{
    if (row >= 0 && row < table_->rowCount()) table_->removeRow(row);
}

void StructureDialog::moveField(int row, int by)
{
    const int to = row + by;
    if (row < 0 || row >= table_->rowCount() || to < 0 || to >= table_->rowCount()) return;
    tables::Structure s = structure();
    s.move(row, to);
    setRow(row, s[row]);
    setRow(to, s[to]);
    table_->setCurrentCell(to, 0);
}

std::optional<tables::Structure> editStructure(AppContext& ctx, const tables::Structure& structure)
{
    StructureDialog dlg(structure);
    if (ctx.runModal(dlg, QStringLiteral("structure")) != QDialog::Accepted) return std::nullopt;
    return dlg.structure();
}

}  // namespace tools
