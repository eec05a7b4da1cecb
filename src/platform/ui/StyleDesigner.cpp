/*
 * Carries out open, save, save as and reset for a style and keeps the changed mark and the button
 * flags in step. With a style file loaded, opening, resetting and closing first go through
 * savechanges(). Both ways of saving end in saveTo(), which writes through stylefile, clears the
 * mark and then takes the preview picture. Errors leave through failed(), flag updates through
 * stateChanged().
 */
#include "platform/ui/StyleDesigner.h"

#include "common/Prompter.h"
#include "common/WorkFolder.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/StyleFile.h"
#include "platform/ui/StylePicker.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

StyleDesigner::StyleDesigner(RibbonStyle* style, const WorkFolder& work, Prompter* prompter, QObject* parent)
    : QObject(parent), style_(style), work_(work), prompter_(prompter)
{
    rememberStyle();
    // rememberStyle() leaves this value out, so later opens, saves and resets do not renew it.
    remembered_.old_showanimationpage = style_->settings().showAnimationPage;
    refresh();
}

QString StyleDesigner::folder() const { return work_.resolve(folderName_); }

void StyleDesigner::rememberStyle()
{
    const StyleSettings& s = style_->settings();
    remembered_.old_cfontname = s.fontName;
    remembered_.old_seeoutlinegroup = s.seeOutlineGroup;
    remembered_.old_autotabclick = s.autoTabClick;
}

void StyleDesigner::change(bool changed)
{
    changed_ = changed;
    if (changed) {
        // With a file loaded, an edit turns Save on and Save as off until the mark is cleared;
        // without one, both flags stay as they were.
        if (style_->hasLoadedFile()) {
            saveEnabled_ = true;
            saveAsEnabled_ = false;
        }
        defaultEnabled_ = true;
    } else {
        saveEnabled_ = false;
        saveAsEnabled_ = true;
    }
    emit stateChanged();
}

void StyleDesigner::refresh()
{
    defaultEnabled_ = style_->hasLoadedFile();
    saveEnabled_ = false;
    emit stateChanged();
}

bool StyleDesigner::savechanges()
{
    if (!changed_) return true;
    const prompt::Answer a = prompter_->ask(
        {style_->caption(QStringLiteral("OTH002"), QStringLiteral("Warning")),
         style_->caption(QStringLiteral("MFQUESTION1"), QStringLiteral("The style has changed. Save changes?")),
         prompt::Buttons::YesNoCancel, prompt::Icon::Question, 0});
    if (a == prompt::Answer::Yes) {
        // A save that could not write the file keeps the change and stops what was asked.
        save();
        // save() returns nothing, so the mark tells the result: saveTo() clears it only after the
        // style file was written.
        return !changed_ || !style_->hasLoadedFile();
    }
    return a == prompt::Answer::No;
}

bool StyleDesigner::mayClose() { return !style_->hasLoadedFile() || savechanges(); }

void StyleDesigner::open()
{
    if (style_->hasLoadedFile() && !savechanges()) return;
    if (openDialog_) {
        const QString path = openDialog_(folder());
        if (!path.isEmpty() && stylefile::isStyleFile(path)) {
            QString error;
            if (!stylefile::load(*style_, path, &error)) emit failed(error);
            style_->setLoadedFile(path);
        }
    } else {
        StylePicker picker(style_, folder(), prompter_, window_);
        picker.exec();
    }
    if (!style_->hasLoadedFile()) return;
    style_->refresh();
    change(false);
    refresh();
    rememberStyle();
}

void StyleDesigner::save()
{
    if (!style_->hasLoadedFile()) return;
    saveTo(style_->loadedFile());
}

void StyleDesigner::saveas()
{
    work_.makeFolder(folderName_);
    const QString chosen = saveDialog_ ? saveDialog_(folder()) : putfilex(folder());
    if (chosen.isEmpty()) return;
    // The style is kept in the style folder whatever folder was chosen.
    saveTo(work_.resolve(folderName_ + QLatin1Char('\\') + QFileInfo(chosen).fileName()));
}

QString StyleDesigner::putfilex(const QString& folder)
{
    // A native file dialog can move the process's current folder, which would shift relative paths
    // used later.
    const QString current = QDir::currentPath();
    QFileDialog dlg(window_, QString(), folder, QStringLiteral("INI (*.ini)"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // Blue typed without an extension comes back as Blue.INI; previewPath() counts on an extension
    // of three letters.
    dlg.setDefaultSuffix(QStringLiteral("INI"));
    dlg.setLabelText(QFileDialog::FileName, style_->caption(QStringLiteral("OPEFIL07"), QStringLiteral("Name:")));
    QString chosen;
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) chosen = dlg.selectedFiles().first();
    QDir::setCurrent(current);
    return chosen;
}

bool StyleDesigner::saveTo(const QString& path)
{
    QString error;
    if (!stylefile::save(*style_, path, &error)) {
        emit failed(error);
        return false;
    }
    refresh();
    if (window_) {
        // Twice the 450 x 334 preview in both directions, so a window of this size shrinks without
        // distortion.
        window_->resize(900, 668);
        if (QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen()) {
            // The frame rectangle includes title bar and borders, and move() places its top left
            // corner, so the whole window is centred.
            QRect frame = window_->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window_->move(frame.topLeft());
        }
    }
    // Cleared before the picture is taken: a preview that fails is reported, yet the style counts
    // as saved and savechanges() lets its caller go on.
    change(false);
    rememberStyle();
    // Comes before the grab, so that the picture follows the settings save() has just read back.
    style_->refresh();
    if (window_ && !stylefile::savePreview(window_, path, &error)) {
        emit failed(error);
        return false;
    }
    return true;
}

void StyleDesigner::resetToDefault()
{
    if (style_->hasLoadedFile() && !savechanges()) return;
    style_->resetToDefaults();
    style_->refresh();
    change(false);
    refresh();
    rememberStyle();
}
