#pragma once
// The Qt side of the form layer's services: fonts, colours, text metrics, message boxes and the
// desktop's file and address opener.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <functional>
#include <string>

#include "core/forms/Dialogs.h"
#include "core/forms/Shell.h"
#include "core/forms/TextMetrics.h"

class QWidget;

namespace mk::qt {

// Registers the program's pictures (:/mirokane/...) built into this library.
void initResources();

// One of those pictures (all PNG), read by Qt's own PNG reader: an image read by its name's
// ending would first load every image-format plugin installed to ask each whether it knows it.
QImage resourcePng(const QString& path);

// A core string for Qt, with the core's line breaks ("\r\n" or a lone "\r") made "\n".
QString toQt(const std::string& text);

// The font of a specification: the family by pixel size, falling back to a Japanese font with
// the same kind of spacing when the family (Tahoma, ＭＳ ゴシック) is not installed.
QFont fontOf(const FontSpec& spec);

// The colour drawn for a model colour under our dark look.
QColor colorOf(Color c);

class TextMetrics : public ITextMetrics {
public:
    TextSize measure(const std::string& text, const FontSpec& font) override;
};

// Which window a box belongs to; null for none.
using OwnerResolver = std::function<QWidget*(DialogOwner)>;

// Boxes run open() and a local event loop, so the caller gets the answer while timers tick on
// and a caller from outside (an accessibility client) is never blocked by an exec().
class Dialogs : public IDialogs {
public:
    // title: the caption of the program's own messages and errors.
    Dialogs(OwnerResolver owners, std::string title)
        : owners_(std::move(owners)), title_(std::move(title)) {}
    BoxAnswer messageBox(DialogOwner owner, const std::string& text, const std::string& caption,
                         BoxStyle style) override;
    void showMessage(const std::string& text) override;
    void showError(const std::string& text) override;

private:
    OwnerResolver owners_;
    std::string title_;
};

class Shell : public IShell {
public:
    void open(DialogOwner owner, const std::string& fileOrUrl) override;
};

}  // namespace mk::qt
