#pragma once
// "Open style": the style files of the style folder with the preview of the one
// selected. Select, a double-click or Browse loads a file into the style and
// closes; a file that is not a style file is refused and the picker stays open.
#include <QDialog>

class Prompter;
class QLabel;
class QListWidget;
class RibbonStyle;

class StylePicker : public QDialog {
    Q_OBJECT
public:
    StylePicker(RibbonStyle* style, const QString& folder, Prompter* prompter, QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    QLabel* preview() const { return preview_; }
    // Loads the file (a JPEG stands for the INI file of the same name) and closes
    // the picker; false, after a warning, when it is not a style file.
    bool tryLoad(const QString& path);
    // The file loaded, empty when the picker closed without loading.
    const QString& loadedPath() const { return loaded_; }

private:
    void showPreview();
    void browse();

    RibbonStyle* style_;
    QString folder_;
    Prompter* prompter_;
    QListWidget* list_;
    QLabel* preview_;
    QString loaded_;
};
