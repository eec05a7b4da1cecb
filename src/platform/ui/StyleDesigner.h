#pragma once
// The style designer's work behind its buttons: open, save, save as and default,
// the "style changed" mark, the enabling of the buttons and the close question.
// The window that shows it wires its buttons here and follows stateChanged().
#include "common/WorkFolder.h"
#include "platform/ui/StylePropertiesPanel.h"

#include <QObject>
#include <QString>
#include <functional>

class Prompter;
class QWidget;
class RibbonStyle;

class StyleDesigner : public QObject {
    Q_OBJECT
public:
    // Returns the path chosen in the style folder, empty when cancelled.
    using OpenDialog = std::function<QString(const QString& folder)>;
    // Returns the path of a new style file, empty when cancelled.
    using SaveDialog = std::function<QString(const QString& folder)>;

    StyleDesigner(RibbonStyle* style, const WorkFolder& work, Prompter* prompter, QObject* parent = nullptr);

    // The style folder under the working folder ("Styles" by default).
    void setFolderName(const QString& name) { folderName_ = name; }
    QString folder() const;
    // The window whose picture becomes the preview and that a save resizes to 900 x 668.
    void setWindow(QWidget* w) { window_ = w; }
    // The style picker; the default opens StylePicker, which loads the file itself.
    void setOpenDialog(OpenDialog d) { openDialog_ = std::move(d); }
    void setSaveDialog(SaveDialog d) { saveDialog_ = std::move(d); }

    // The values the properties panel compares with; share them with the panel.
    StylePropertiesPanel::Remembered& remembered() { return remembered_; }
    // Copies the style's font, outline flag and automatic tab flag into them.
    void rememberStyle();

    bool lchange() const { return changed_; }
    // Marks the style changed or unchanged and sets the buttons' enabling.
    void change(bool changed);
    // Enabling by whether a style file is loaded.
    void refresh();

    bool saveEnabled() const { return saveEnabled_; }
    bool saveAsEnabled() const { return saveAsEnabled_; }
    bool defaultEnabled() const { return defaultEnabled_; }
    bool selectStyleEnabled() const { return saveAsEnabled_; }

    // With a change pending, asks whether to save it: true to go on, false to stop
    // (also when Yes could not write the style file).
    bool savechanges();
    // Whether the window may close; asks only for a changed style file.
    bool mayClose();
    // The designer's buttons open, save, saveas and default.
    void open();
    void save();
    void saveas();
    void resetToDefault();
    // Save dialog in the folder: the chosen path, empty when cancelled.
    QString putfilex(const QString& folder);

signals:
    void stateChanged();
    // Something could not be written; the text says what.
    void failed(const QString& message);

private:
    bool saveTo(const QString& path);

    RibbonStyle* style_;
    WorkFolder work_;
    Prompter* prompter_;
    QString folderName_ = QStringLiteral("Styles");
    QWidget* window_ = nullptr;
    OpenDialog openDialog_;
    SaveDialog saveDialog_;
    StylePropertiesPanel::Remembered remembered_;
    bool changed_ = false;
    bool saveEnabled_ = false;
    bool saveAsEnabled_ = true;
    bool defaultEnabled_ = false;
};
