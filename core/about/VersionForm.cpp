/*
 * Builds the version window from fixed design measures scaled to the dpi and, at each showing,
 * asks the site whether the archive of the running version is there. The constructor creates the
 * controls and connects the handlers without sending a request; FormShow then makes one or two
 * probes through ProbeUrl. While a probe runs, the redirect handler writes RealURL, which ProbeUrl
 * reads afterwards to decide the result. The captions of LblURL and BevelLabel2 supply the address
 * and the version, so changing them changes what is requested.
 */
#include "core/about/VersionForm.h"

#include <cmath>

#include "core/about/MakerSite.h"
#include "core/about/Version.h"

namespace mk {

namespace {

constexpr const char* CopyrightCaption = "(C) 2026 Tessolbu ";

enum class Weight { Regular, Bold };

FontSpec tahoma(int height, Weight weight, Color color) {
    return {
        .family = "Tahoma", .pixelSize = height, .bold = weight == Weight::Bold, .color = color};
}

}  // namespace

// IdHTTP1 is declared before d_, so it takes its reference before deps is moved from. The handlers
// capture this, so the form must stay at its address while they can run.
VersionForm::VersionForm(VersionFormDeps deps) : IdHTTP1(deps.http), d_(std::move(deps)) {
    buildStoredForm();
    IdHTTP1.OnRedirect = [this](std::string& dest, int& n, bool& handled, std::string& method) {
        IdHTTP1Redirect(dest, n, handled, method);
    };
    LblURL->onClick = [this] { LblURLClick(); };
    BtnDownLoad->onClick = [this] { BtnDownLoadClick(); };
    FormCreate();
}

int VersionForm::scaled(int designPixels) const {
    // Halves round away from zero: 419 at 144 dpi is 628.5 and becomes 629.
    return static_cast<int>(std::lround(designPixels * static_cast<double>(d_.dpi) / 96.0));
}

void VersionForm::buildStoredForm() {
    Window.color = colors::BtnFace;
    Window.font = tahoma(scaled(11), Weight::Regular, colors::WindowText);
    Window.setClientSize(scaled(419), scaled(202));

    auto place = [&](Control& c, Rect design, FontSpec font) {
        font.pixelSize = scaled(font.pixelSize);
        c.setFont(font);
        c.setBounds(
            {scaled(design.left), scaled(design.top), scaled(design.width), scaled(design.height)});
        // Labels give up the design width and height for the size of their caption.
        if (auto* label = dynamic_cast<Label*>(&c)) {
            label->adjustSize();
        }
        // The window's list gets plain pointers; the unique_ptr members own the controls.
        Window.controls().push_back(&c);
    };
    auto bevel = [&](const char* name, Rect r, const char* caption, FontSpec font) {
        auto label = std::make_unique<BevelLabel>(name, nullptr, &d_.metrics, d_.dpi);
        label->setCaption(caption);
        place(*label, r, font);
        return label;
    };

    BevelLabel1 = bevel("BevelLabel1", {24, 16, 379, 33}, "Mirokane? ",
                        tahoma(27, Weight::Bold, colors::Green));
    BevelLabel2 = bevel("BevelLabel2", {282, 60, 121, 33}, kVersionCaption,
                        tahoma(27, Weight::Bold, colors::Red));

    Image1 = std::make_unique<Image>("Image1", nullptr, Rect{}, LogoResource);
    place(*Image1, {24, 55, 65, 66}, Window.font);

    BevelLabel3 = bevel("BevelLabel3", {145, 140, 272, 25}, CopyrightCaption,
                        tahoma(21, Weight::Bold, colors::Yellow));

    LblURL = std::make_unique<Label>("LblURL", nullptr, Rect{}, d_.siteUrl, &d_.metrics,
                                     LabelSize::ToCaption, LabelWrap::None);
    place(*LblURL, {153, 170, 250, 16}, tahoma(13, Weight::Regular, colors::White));

    LblCheckUpdate =
        std::make_unique<Label>("LblCheckUpdate", nullptr, Rect{}, version_texts::Checking,
                                &d_.metrics, LabelSize::ToCaption, LabelWrap::None);
    place(*LblCheckUpdate, {112, 105, 153, 16}, tahoma(13, Weight::Regular, colors::WindowText));

    BtnDownLoad = std::make_unique<Button>("BtnDownLoad", nullptr, Rect{}, "ダウンロード");
    BtnDownLoad->wordWrap = true;
    BtnDownLoad->setVisible(false);
    place(*BtnDownLoad, {314, 99, 97, 40}, tahoma(12, Weight::Regular, colors::WindowText));
}

void VersionForm::FormCreate() {
    BtnDownLoad->setCaption(version_texts::DownloadButton);
}

void VersionForm::FormShow() {
    BtnDownLoad->setVisible(false);
    LblCheckUpdate->setCaption(version_texts::Checking);
    IdHTTP1.HandleRedirects = true;

    // The answer's text is measured here, where it is placed.
    auto showAnswer = [this](const auto& text) {
        LblCheckUpdate->setCaption(text);
        LblCheckUpdate->adjustSize();
    };
    // ProbeUrl overwrites its argument, so it gets a copy, and the archive address below starts
    // again from the caption.
    std::string url = LblURL->caption();
    if (!ProbeUrl(url)) {
        showAnswer(version_texts::SiteUnreachable);
        LblCheckUpdate->setLeft(d_.host.outerSize().width - LblCheckUpdate->width() - 20);
        BtnDownLoad->setVisible(false);
    } else {
        // "Ver 1.22 " asks for "Kadrilo122.zip" under the site. Finding it means up to date; a 404
        // and a 500 alike lead to the other answer.
        url = LblURL->caption() + "Kadrilo" + versionDigits(BevelLabel2->caption()) + ".zip";
        if (ProbeUrl(url)) {
            showAnswer(version_texts::UpToDate);
            LblCheckUpdate->setLeft(BevelLabel2->left() + BevelLabel2->width() -
                                    LblCheckUpdate->width());
            BtnDownLoad->setVisible(false);
        } else {
            showAnswer(version_texts::NotUpToDate);
            BtnDownLoad->setVisible(true);
            // The width has to be that of the new text by now: with the button at 314 the line
            // ends at 304.
            LblCheckUpdate->setLeft(BtnDownLoad->left() - LblCheckUpdate->width() - 10);
        }
    }
    IdHTTP1.Disconnect();
}

bool VersionForm::ProbeUrl(std::string& url) {
    // Set before the request, because the redirect handler replaces it with each target it
    // accepts.
    RealURL = url;
    bool result = false;
    // A true result from Head is the failing case here, hence the emptied url.
    if (IdHTTP1.Head(RealURL)) {
        url.clear();
    } else {
        url = RealURL;
        result = true;
    }
    // A 302 that ended the request without a usable answer still counts as found, unless the
    // redirect event refused it (and so emptied RealURL).
    if (IdHTTP1.ResponseCode() == 302 && !RealURL.empty()) {
        url = RealURL;
        result = true;
    }
    return result;
}

void VersionForm::IdHTTP1Redirect(std::string& dest, int&, bool& handled, std::string&) {
    // The mark may stand anywhere in the target, so "/err/404.html" is refused too. Emptying
    // RealURL keeps a 302 to such a page from counting as found in ProbeUrl.
    if (dest.find(version_texts::MissingPageMark) != std::string::npos) {
        handled = false;
        RealURL.clear();
    } else {
        RealURL = dest;
        handled = true;
    }
}

void VersionForm::LblURLClick() {
    d_.shell.open(DialogOwner::VersionWindow, LblURL->caption());
}

void VersionForm::LblURLMouseEnter() {
    LblURL->setFontColor(colors::Red);
}

void VersionForm::LblURLMouseLeave() {
    LblURL->setFontColor(colors::White);
}

void VersionForm::BtnDownLoadClick() {
    // The page name is appended directly, which relies on the final "/" of the address. The window
    // closes last, since it is the owner named in the shell call.
    d_.shell.open(DialogOwner::VersionWindow, LblURL->caption() + version_texts::DownloadPage);
    d_.host.close();
}

}  // namespace mk
