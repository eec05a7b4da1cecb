#pragma once
// The openers of the older editions' pick-and-edit dialogs, and the vehicle dialog
// car that hands its pick back as a result text.
#include "masterdata/VehiclePick.h"
#include "masterdata/screens/EditMode.h"

class QPushButton;

namespace masterdata {

// FORM\GER, FORM\HYUN, FORM\GOL, FORM\SIMENT, FORM\HONHWA and FORM\car.
void registerDialogScreens(ScreenRegistry& screens);

// The vehicle dialog car (FORM\car) over work area 5 (im_car): the pick leaves the 4-character car
// number, a blank and the driver name in retval, in every mode.
class VehicleDialog : public PickEditDialog {
    Q_OBJECT
public:
    explicit VehicleDialog(AppContext& ctx, QWidget* parent = nullptr);
    tables::Cursor* source() const override;
    int modeColumns() const override { return 4; }
    QString tableWord() const override { return QStringLiteral("CAR"); }
    int& highlightVar() override;
    void deleteCurrentRow() override;
    void pickHighlighted() override;
    PickedRow readPicked() const override;
    QPushButton* pickButton() const { return pick_; }

protected:
    bool storeCell(int recno, const QString& field, const QVariant& value, const QVariant& old) override;

private:
    QPushButton* pick_;
};

// Opens the vehicle dialog under ED_name through the context's modal runner and
// returns retval.
QString openVehicleDialog(AppContext& ctx, const QString& digits = {});
// The same started on vehicle record `recno` of area 5 (the first row when it is none).
QString openVehicleDialogAt(AppContext& ctx, int recno);
// The same on area 5 as it stands.
QString runVehicleDialog(AppContext& ctx);

}  // namespace masterdata
