// The floor for the Linux program's idle cost: a bare Qt window of our own with one label and a
// tray icon whose Japanese texts are shown from the start and change every 500 ms, and nothing
// else; a click in it hides it to the tray, as the program's own button does. scripts/bench-idle.sh
// measures it beside the program. Not a test.

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class HidingWindow : public QWidget {
protected:
    void mouseReleaseEvent(QMouseEvent*) override { hide(); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    HidingWindow window;
    window.setWindowTitle("BareQtWindow");
    auto* label = new QLabel(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label);
    window.resize(320, 120);

    QPixmap pixels(16, 16);
    pixels.fill(Qt::darkCyan);
    QSystemTrayIcon tray{QIcon(pixels)};
    tray.show();

    // The texts are there when the window first shows, as a real window's are: its start-up
    // includes finding and loading the Japanese font.
    unsigned ticks = 0;
    const auto showTicks = [&] {
        const QString text = QString("起動から %1.%2 秒経過").arg(ticks / 2).arg(ticks % 2 * 5);
        label->setText(text);
        tray.setToolTip("Bare\n" + text);
    };
    showTicks();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        showTicks();
    });
    timer.start(500);
    window.show();
    return app.exec();
}
