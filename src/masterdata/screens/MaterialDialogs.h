#pragma once
// The aggregate (gol), cement (siment) and admixture (honhwa) pick-and-edit
// dialogs: one small master list with a 2-digit code over a table of the sales
// database, read into its work area (GOL 11, SIMENT 12, HONHWA by alias).
#include "masterdata/Materials.h"
#include "masterdata/screens/EditMode.h"

#include <QString>

class QLineEdit;

namespace masterdata {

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

// Opens the dialog under ED_name through the context's modal runner (FORM\GOL,
// FORM\SIMENT, FORM\HONHWA).
void openMaterialDialog(AppContext& ctx, PickDialog kind);

}  // namespace masterdata
