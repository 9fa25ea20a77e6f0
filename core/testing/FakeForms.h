#pragma once
// Fakes of the UI services: they record what the core asked for.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/forms/Dialogs.h"
#include "core/forms/FormHost.h"
#include "core/forms/Shell.h"

namespace mk::testing {

// Deterministic text metrics: an ASCII character is half the font's pixel height wide, any
// other character (kana, kanji, ideographic space) the full height; a line is the height high.
class FakeTextMetrics : public ITextMetrics {
public:
    TextSize measure(const std::string& text, const FontSpec& font) override {
        const int h = font.pixelSize;
        int lines = 1;
        int widest = 0;
        int width = 0;
        for (std::size_t i = 0; i < text.size();) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == '\r') {
                ++i;
                continue;
            }
            if (c == '\n') {
                ++lines;
                widest = std::max(widest, width);
                width = 0;
                ++i;
                continue;
            }
            const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            width += c < 0x80 ? h / 2 : h;
            i += static_cast<std::size_t>(len);
        }
        return {std::max(widest, width), lines * h};
    }
};

class FakeFormHost : public IFormHost {
public:
    void processMessages() override {
        ++processMessagesCalls;
        if (onProcessMessages) {
            onProcessMessages();
        }
    }
    void show() override { ++showCalls; }
    void setForeground() override { ++setForegroundCalls; }
    void close() override { ++closeCalls; }
    TextSize outerSize() override { return outer; }
    TextSize screenSize() override { return screen; }
    // What a backend does between a tick's two halves: its views show the models.
    void present() {
        ++presents;
        if (onPresent) {
            onPresent();
        }
    }

    int processMessagesCalls = 0;
    int presents = 0;
    int showCalls = 0;
    int setForegroundCalls = 0;
    int closeCalls = 0;
    TextSize outer{470, 340};
    TextSize screen{1024, 768};
    std::function<void()> onProcessMessages;  // runs inside a message pass (nested ticks)
    std::function<void()> onPresent;
};

struct ShownBox {
    DialogOwner owner;
    std::string text;
    std::string caption;
    BoxStyle style;
};

class FakeDialogs : public IDialogs {
public:
    BoxAnswer messageBox(DialogOwner owner, const std::string& text, const std::string& caption,
                         BoxStyle style) override {
        boxes.push_back({owner, text, caption, style});
        events.push_back("box:" + text);
        if (whileModal) {
            whileModal();
        }
        return answer;
    }
    void showMessage(const std::string& text) override {
        messages.push_back(text);
        events.push_back("message:" + text);
        if (whileModal) {
            whileModal();
        }
    }
    void showError(const std::string& text) override {
        errors.push_back(text);
        events.push_back("error:" + text);
    }

    std::vector<ShownBox> boxes;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    std::vector<std::string> events;  // boxes, messages and errors in the order shown
    BoxAnswer answer = BoxAnswer::Ok;
    std::function<void()> whileModal;  // runs while a box is open (the nested message loop)
};

class FakeShell : public IShell {
public:
    void open(DialogOwner owner, const std::string& fileOrUrl) override {
        opened.push_back(fileOrUrl);
        owners.push_back(owner);
    }
    std::vector<std::string> opened;
    std::vector<DialogOwner> owners;
};

}  // namespace mk::testing
