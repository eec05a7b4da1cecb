#pragma once
// The aggregate (gol), cement (siment) and admixture (honhwa) pick-and-edit
// dialogs: one small master list with a 2-digit code over a table of the sales
// database, read into its work area (GOL 11, SIMENT 12, HONHWA by alias).
#include "masterdata/EditMode.h"

#include <QString>

class QLineEdit;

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

class MaterialDialog : public PickEditDialog {
    Q_OBJECT
public:
    MaterialDialog(AppContext& ctx, PickDialog kind, QWidget* parent = nullptr);

    const MaterialSpec& spec() const { return spec_; }
    tables::Cursor* source() const override;
    int modeColumns() const override { return spec_.modeColumns; }
    QString tableWord() const override { return spec_.keyWord; }
    void deleteCurrentRow() override;
    PickedRow readPicked() const override;

    QLineEdit* codeBox() const { return code_; }
    QLineEdit* kindBox() const { return kind_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* pickButton() const { return pick_; }

    // The dispatcher of the buttons: "추가", "삭제" or the mode button.
    void _exe(const QString& button);
    // Leaving the new-code box.
    void leaveCode();
    void addRow();

protected:
    bool storeCell(int recno, const QString& field, const QVariant& value, const QVariant& old) override;

private:
    void reread(const QString& goCode);

    const MaterialSpec& spec_;
    QLineEdit* code_;
    QLineEdit* kind_;
    QPushButton* add_;
    QPushButton* delete_;
    QPushButton* pick_;
};

class AggregateDialog : public MaterialDialog {
    Q_OBJECT
public:
    explicit AggregateDialog(AppContext& ctx, QWidget* parent = nullptr) : MaterialDialog(ctx, PickDialog::Aggregate, parent) {}
};
class CementDialog : public MaterialDialog {
    Q_OBJECT
public:
    explicit CementDialog(AppContext& ctx, QWidget* parent = nullptr) : MaterialDialog(ctx, PickDialog::Cement, parent) {}
};
class AdmixtureDialog : public MaterialDialog {
    Q_OBJECT
public:
    explicit AdmixtureDialog(AppContext& ctx, QWidget* parent = nullptr) : MaterialDialog(ctx, PickDialog::Admixture, parent) {}
};
using gol = AggregateDialog;
using siment = CementDialog;
using honhwa = AdmixtureDialog;

// Opens the dialog modally under ED_name (FORM\GOL, FORM\SIMENT, FORM\HONHWA).
void openMaterialDialog(AppContext& ctx, PickDialog kind);

}  // namespace masterdata
