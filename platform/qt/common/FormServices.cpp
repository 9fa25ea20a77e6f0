#include "platform/qt/common/FormServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QImageReader>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QUrl>

#include <algorithm>

#include "core/forms/Theme.h"

// Outside any namespace, as the resource compiler names its function there.
static void initMirokaneResources() {
    Q_INIT_RESOURCE(mirokane);
}

namespace mk::qt {

void initResources() {
    // A static library's resources are not registered by themselves.
    initMirokaneResources();
}

QImage resourcePng(const QString& path) {
    initResources();
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QString toQt(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

namespace {

// The first of the families that is installed, looked up once per requested family. Qt is then
// given that one face alone: given a list, it sorts every installed font for each face in it
// and each script of the text (sixteen sorts for the window), where one face finds its
// fallbacks only when a character is missing from it.
QStringList installedFamily(const QString& requested) {
    static QHash<QString, QStringList> chosen;
    const auto kept = chosen.constFind(requested);
    if (kept != chosen.constEnd()) {
        return *kept;
    }
    // ＭＳ ゴシック is monospaced (the headline's full-width spaces line up on it); Tahoma is
    // proportional. Each falls back to an installed font of the same kind.
    const bool fixedPitch =
        requested.contains(QStringLiteral("ゴシック")) && !requested.contains(QStringLiteral("Ｐ"));
    QStringList families{requested};
    if (fixedPitch) {
        families << QStringLiteral("IPAGothic") << QStringLiteral("Noto Sans Mono CJK JP");
    } else {
        families << QStringLiteral("IPAPGothic") << QStringLiteral("DejaVu Sans");
    }
    families << QStringLiteral("Noto Sans CJK JP");
    const auto installed = std::find_if(families.cbegin(), families.cend(), [](const QString& f) {
        return QFontDatabase::hasFamily(f);
    });
    // With none of them installed Qt gets the whole list and finds what it can.
    return *chosen.insert(requested,
                          installed != families.cend() ? QStringList{*installed} : families);
}

}  // namespace

QFont fontOf(const FontSpec& spec) {
    QFont font;
    font.setFamilies(installedFamily(QString::fromStdString(spec.family)));
    font.setPixelSize(std::max(1, spec.pixelSize));
    font.setBold(spec.bold);
    return font;
}

// The dark look leaves no colour to the desktop: every colour it gives is a plain one.
QColor colorOf(Color c) {
    const Color rgb = resolveColor(kDarkTheme, c);
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

TextSize TextMetrics::measure(const std::string& text, const FontSpec& font) {
    const QFontMetrics fm(fontOf(font));
    TextSize size;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size.width = std::max(size.width, fm.horizontalAdvance(QString::fromStdString(line)));
        size.height += fm.height();
        if (end == std::string::npos) {
            break;
        }
        start = end + 2;
    }
    return size;
}

namespace {

// Shows the box and returns once it is answered (or the program ends).
QAbstractButton* runBox(QMessageBox& box, bool topmost) {
    if (topmost) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.open();
    box.raise();
    box.activateWindow();
    loop.exec();
    return box.clickedButton();
}

QWidget* activeOr(QWidget* fallback) {
    QWidget* active = QApplication::activeWindow();
    return active != nullptr ? active : fallback;
}

}  // namespace

BoxAnswer Dialogs::messageBox(DialogOwner owner, const std::string& text,
                              const std::string& caption, BoxStyle style) {
    const bool yesNo = style.buttons == BoxButtons::YesNo;
    QMessageBox box(
        style.icon == BoxIcon::Question ? QMessageBox::Question : QMessageBox::Information,
        toQt(caption), toQt(text), yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        owners_(owner));
    if (yesNo) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    }
    QAbstractButton* clicked = runBox(box, style.layer == BoxLayer::Topmost);
    if (!yesNo) {
        return BoxAnswer::Ok;
    }
    return clicked == box.button(QMessageBox::Yes) ? BoxAnswer::Yes : BoxAnswer::No;
}

void Dialogs::showMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, toQt(title_), toQt(text), QMessageBox::Ok,
                    activeOr(owners_(DialogOwner::MainWindow)));
    runBox(box, false);
}

void Dialogs::showError(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, toQt(title_), toQt(text), QMessageBox::Ok,
                    activeOr(owners_(DialogOwner::MainWindow)));
    runBox(box, true);
}

void Shell::open(DialogOwner, const std::string& fileOrUrl) {
    const QString target = QString::fromStdString(fileOrUrl);
    const QUrl url =
        target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    QDesktopServices::openUrl(url);
}

}  // namespace mk::qt
