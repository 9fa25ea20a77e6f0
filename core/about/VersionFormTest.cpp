/*
 * Checks the choice of the site address, the version digits and the version dialog, with fakes in
 * place of the web, the shell, the text metrics and the window. A test sets answers by address in
 * the fake web, runs a probe or a whole showing, and then compares the result, the address arrived
 * at, the label's text and place, and the requests made. The client keeps its last status from one
 * request to the next, so tests start from a fresh Dialog unless the held status is what they are
 * about.
 */
#include <gtest/gtest.h>

#include "core/about/FakeHttpHead.h"
#include "core/about/MakerSite.h"
#include "core/about/VersionForm.h"
#include "core/testing/FakeForms.h"

namespace mk {
namespace {

// Ends with "/" because the form appends file names to it without adding one.
constexpr const char* Site = "http://127.0.0.1:8000/";
// The address FormShow builds from the caption "Ver 1.22 "; a new version caption needs a new name
// here.
constexpr const char* Archive = "http://127.0.0.1:8000/Kadrilo122.zip";

// The fakes come before the form, which keeps references to them: they are built first and
// destroyed last. At 96 dpi the design measures are the pixel measures.
struct Dialog {
    testing::FakeHttpHead web;
    testing::FakeShell shell;
    testing::FakeTextMetrics metrics;
    testing::FakeFormHost host;
    VersionForm form{{web, shell, metrics, host, 96, Site}};
};

TEST(MakerSiteUrl, AcceptsOnlyWebAddresses) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, DefaultMakerSiteUrl},
        {"http://127.0.0.1:8000", "http://127.0.0.1:8000/"},
        {" https://site.example/dl/ ", "https://site.example/dl/"},
        {"HTTP://site.example/", "HTTP://site.example/"},
        {"ftp://site.example/", DefaultMakerSiteUrl},
        {"file:///C:/x/", DefaultMakerSiteUrl},
        {"http://", DefaultMakerSiteUrl},
        {"http:///path", DefaultMakerSiteUrl},
        {"http://a b/", DefaultMakerSiteUrl},
        {"", DefaultMakerSiteUrl},
    };
    for (const auto& [configured, want] : cases) {
        EXPECT_EQ(makerSiteUrl(configured), want) << configured.value_or("(none)");
    }
    // The default is returned without passing the checks, so its scheme and its final "/" are
    // tested here.
    EXPECT_EQ(std::string(DefaultMakerSiteUrl).substr(0, 8), "https://");
    EXPECT_EQ(std::string(DefaultMakerSiteUrl).back(), '/');
}

TEST(VersionDigits, RemovesVerBlanksAndPoints) {
    // "Ver" is matched with its case, so "ver 1.22" loses only the point and keeps its inner
    // blank.
    const std::pair<const char*, const char*> cases[] = {
        {"Ver 1.22 ", "122"},      {"1.22", "122"},         {"Ver 2 ", "2"},
        {"\tVer1.2.3\r\n", "123"}, {"ver 1.22", "ver 122"}, {"", ""},
    };
    for (const auto& [caption, digits] : cases) {
        EXPECT_EQ(versionDigits(caption), digits) << caption;
    }
}

TEST(VersionFormCreate, HoldsTheStoredForm) {
    Dialog d;
    VersionForm& f = d.form;
    EXPECT_EQ(f.Window.caption(), "Mirokane?のバージョン情報");
    EXPECT_EQ(f.Window.clientWidth(), 419);
    EXPECT_EQ(f.Window.clientHeight(), 202);
    EXPECT_EQ(f.BevelLabel2->caption(), "Ver 1.22 ");
    EXPECT_EQ(f.BevelLabel2->left(), 282);
    EXPECT_EQ(f.BevelLabel2->font(), (FontSpec{.family = "Tahoma", .pixelSize = 27, .bold = true, .color = colors::Red}));
    EXPECT_EQ(f.BevelLabel1->font().color, colors::Green);
    EXPECT_EQ(f.BevelLabel3->font(), (FontSpec{.family = "Tahoma", .pixelSize = 21, .bold = true, .color = colors::Yellow}));
    EXPECT_EQ(f.BevelLabel3->caption().back(), ' ');
    EXPECT_EQ(f.LblURL->caption(), Site);
    EXPECT_EQ(f.LblURL->font().color, colors::White);
    EXPECT_EQ(f.Image1->bounds(), (Rect{24, 55, 65, 66}));
    EXPECT_EQ(f.BtnDownLoad->caption(), "最新バージョンを\r\nダウンロード");
    EXPECT_EQ(f.BtnDownLoad->bounds(), (Rect{314, 99, 97, 40}));
    EXPECT_FALSE(f.BtnDownLoad->visible());
    EXPECT_TRUE(f.BtnDownLoad->wordWrap);
    // Labels take the size of their captions.
    EXPECT_EQ(f.LblCheckUpdate->bounds(), (Rect{112, 105, 12 * 13 + 3 * 6, 13}));
    EXPECT_EQ(f.Window.controls().size(), 7u);
    // Building the form asks the web nothing; the check belongs to FormShow.
    EXPECT_TRUE(d.web.requests.empty());
}

TEST(VersionFormCreate, ScalesWithTheResolution) {
    testing::FakeHttpHead web;
    testing::FakeShell shell;
    testing::FakeTextMetrics metrics;
    testing::FakeFormHost host;
    // Built without Dialog, which fixes the dpi at 96. At 144 every measure grows by half and
    // halves round up: 99 gives 148.5 and so 149, 97 gives 145.5 and so 146, the font's 27 gives
    // 40.5 and so 41.
    VersionForm f{{web, shell, metrics, host, 144, Site}};
    EXPECT_EQ(f.Window.clientWidth(), 629);
    EXPECT_EQ(f.BtnDownLoad->bounds(), (Rect{471, 149, 146, 60}));
    EXPECT_EQ(f.BevelLabel2->font().pixelSize, 41);
}

// How the answers to the archive request decide the result line, with the site reachable.
TEST(ProbeUrl, AnswerTable) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, HeadAnswer>> web;  // beside the site's 200
        bool found;
        // What ProbeUrl leaves in url: the last address accepted, or nothing when the probe fails.
        std::string arrivedAt;
    };
    // An answer that names no redirect target; it serves for error statuses and for redirects
    // without a target as well.
    auto ok = [](int s) { return HeadAnswer{true, s, std::nullopt, {}}; };
    auto to = [](int s, std::string where) { return HeadAnswer{true, s, where, {}}; };
    const std::string elsewhere = "http://127.0.0.1:8000/files/K.zip";
    // The 301 and 302 rows come in pairs to show the special case: without a target, or with one
    // that stays silent, a 301 fails while a 302 counts as found. Only the refused page makes a
    // 302 fail, since the handler has emptied RealURL.
    const Case cases[] = {
        {"200", {{Archive, ok(200)}}, true, Archive},
        {"204 after 301 and 302",
         {{Archive, to(301, "/old")},
          {"http://127.0.0.1:8000/old", to(302, elsewhere)},
          {elsewhere, ok(204)}},
         true,
         elsewhere},
        {"404", {{Archive, ok(404)}}, false, ""},
        {"403", {{Archive, ok(403)}}, false, ""},
        {"500", {{Archive, ok(500)}}, false, ""},
        {"301 to 404.htm", {{Archive, to(301, "/404.htm")}}, false, ""},
        {"307 to 404.htm", {{Archive, to(307, "/err/404.html")}}, false, ""},
        {"302 to 404.htm", {{Archive, to(302, "/404.htm")}}, false, ""},
        {"301 without target", {{Archive, ok(301)}}, false, ""},
        {"302 without target", {{Archive, ok(302)}}, true, Archive},
        {"302 to a silent address",
         {{Archive, to(302, "http://silent/K.zip")}},
         true,
         "http://silent/K.zip"},
        {"301 to a silent address", {{Archive, to(301, "http://silent/K.zip")}}, false, ""},
        {"no answer", {}, false, ""},
    };
    for (const Case& c : cases) {
        // A new client for each case: a 302 held from an earlier row would turn "no answer" into
        // found.
        Dialog d;
        for (const auto& [url, answer] : c.web) {
            d.web.answers[url] = answer;
        }
        std::string url = Archive;
        EXPECT_EQ(d.form.ProbeUrl(url), c.found) << c.name;
        EXPECT_EQ(url, c.arrivedAt) << c.name;
    }
}

TEST(ProbeUrl, ARedirectChainReachingFifteenCountsAsFound) {
    Dialog d;
    d.form.IdHTTP1.HandleRedirects = true;
    // Addresses 0 to 14 each redirect to the next, and 15 has no answer set. A 301 to a silent
    // address fails in the table above, so the success here comes from the count of redirects,
    // with RealURL already at the fifteenth target.
    for (int i = 0; i < 15; ++i) {
        d.web.redirect(std::string("http://s/").append(std::to_string(i)), 301,
                       std::string("/").append(std::to_string(i + 1)));
    }
    std::string url = "http://s/0";
    EXPECT_TRUE(d.form.ProbeUrl(url));
    EXPECT_EQ(url, "http://s/15");
    EXPECT_EQ(d.form.RealURL, "http://s/15");
}

TEST(ProbeUrl, NoAnswerCountsAsFoundOnlyWhileA302IsStillHeld) {
    Dialog d;
    d.form.IdHTTP1.HandleRedirects = true;
    d.web.status("http://s/a", 301);  // 301 naming no target: fails, status 301 held
    std::string url = "http://s/a";
    EXPECT_FALSE(d.form.ProbeUrl(url));
    url = "http://gone/";
    // Nothing answers, so the status is still the 301 of the request before, which does not count.
    EXPECT_FALSE(d.form.ProbeUrl(url));
    EXPECT_EQ(url, "");

    d.web.status("http://s/b", 302);  // 302 naming no target: status 302 held
    url = "http://s/b";
    EXPECT_TRUE(d.form.ProbeUrl(url));
    url = "http://gone/";
    EXPECT_TRUE(d.form.ProbeUrl(url));
    EXPECT_EQ(url, "http://gone/");
}

TEST(IdHTTP1Redirect, RefusesOnlyTheMissingPagePage) {
    Dialog d;
    d.form.RealURL = "http://s/a";
    std::string dest = "http://s/b";
    int n = 1;
    bool handled = false;
    std::string method = "HEAD";
    d.form.IdHTTP1Redirect(dest, n, handled, method);
    EXPECT_TRUE(handled);
    EXPECT_EQ(d.form.RealURL, "http://s/b");
    // The mark is looked for as a part of the address, so letters after it do not matter.
    dest = "http://s/x404.htmy";
    d.form.IdHTTP1Redirect(dest, n, handled, method);
    EXPECT_FALSE(handled);
    EXPECT_EQ(d.form.RealURL, "");
    dest = "http://s/404.HTM";  // the mark is case-sensitive
    d.form.IdHTTP1Redirect(dest, n, handled, method);
    EXPECT_TRUE(handled);
    // The handler leaves the target and the redirect count as they were; its answer lies in
    // handled and RealURL.
    EXPECT_EQ(dest, "http://s/404.HTM");
    EXPECT_EQ(n, 1);
}

TEST(FormShow, UpToDateIsRightAlignedUnderTheVersion) {
    Dialog d;
    d.web.status(Site, 200);
    d.web.status(Archive, 200);
    d.form.FormShow();
    const VersionForm& f = d.form;
    EXPECT_EQ(f.LblCheckUpdate->caption(), "最新バージョンです。");
    EXPECT_EQ(f.LblCheckUpdate->bounds().right(), f.BevelLabel2->bounds().right());
    EXPECT_FALSE(f.BtnDownLoad->visible());
    // The order matters: the archive is asked for only after the site itself has answered.
    EXPECT_EQ(d.web.requests, (std::vector<std::string>{Site, Archive}));
    EXPECT_EQ(d.web.disconnects, 1);
}

TEST(FormShow, ANewerReleaseShowsTheButtonAndEndsTheLineBesideIt) {
    Dialog d;
    d.web.status(Site, 200);
    d.web.status(Archive, 404);
    d.form.FormShow();
    const VersionForm& f = d.form;
    EXPECT_EQ(f.LblCheckUpdate->caption(), "最新バージョンではありません。");
    // With the button at 314 the line has to end at 304, whatever the length of its text.
    EXPECT_EQ(f.LblCheckUpdate->bounds().right(), f.BtnDownLoad->left() - 10);
    EXPECT_TRUE(f.BtnDownLoad->visible());
}

TEST(FormShow, AnUnreachableSiteEndsTheCheck) {
    Dialog d;
    // No answers are set, so the first probe fails. The line is then placed from the window's
    // outer width and ends at 407.
    d.host.outer = {427, 231};
    d.form.FormShow();
    const VersionForm& f = d.form;
    EXPECT_EQ(f.LblCheckUpdate->caption(), "作者のサイトに接続できません。");
    EXPECT_EQ(f.LblCheckUpdate->bounds().right(), 427 - 20);
    EXPECT_FALSE(f.BtnDownLoad->visible());
    EXPECT_EQ(d.web.requests, (std::vector<std::string>{Site}));
    EXPECT_EQ(d.web.disconnects, 1);
}

TEST(FormShow, EveryShowingRepeatsTheCheckWithTheButtonHidden) {
    Dialog d;
    d.web.status(Site, 200);
    d.web.status(Archive, 404);
    d.form.FormShow();
    ASSERT_TRUE(d.form.BtnDownLoad->visible());

    d.web.status(Archive, 200);
    std::vector<std::string> duringCheck;
    // Notes each caption as it is set during the second showing, with "+button" if the button can
    // be seen at that moment. This catches a FormShow that changes the text before it hides the
    // button left from the first showing.
    d.form.LblCheckUpdate->setObserver([&](Control& c, Prop p) {
        if (p == Prop::Caption) {
            duringCheck.push_back(c.caption() + (d.form.BtnDownLoad->visible() ? "+button" : ""));
        }
    });
    d.form.FormShow();
    EXPECT_EQ(duringCheck,
              (std::vector<std::string>{"最新バージョンチェック中...", "最新バージョンです。"}));
    EXPECT_FALSE(d.form.BtnDownLoad->visible());
    // Two showings with two probes each; no result is carried over from the first.
    EXPECT_EQ(d.web.requests.size(), 4u);
    EXPECT_EQ(d.web.disconnects, 2);
}

TEST(VersionFormClicks, OpenTheSiteAndTheDownloadPage) {
    Dialog d;
    // Goes through the handlers the constructor connected. The address leaves the dialog open;
    // only the download button closes it.
    d.form.LblURL->click();
    EXPECT_EQ(d.host.closeCalls, 0);
    d.form.BtnDownLoad->click();
    EXPECT_EQ(d.shell.opened,
              (std::vector<std::string>{Site, std::string(Site) + "page007.html#lcn003"}));
    EXPECT_EQ(d.shell.owners,
              (std::vector<DialogOwner>{DialogOwner::VersionWindow, DialogOwner::VersionWindow}));
    EXPECT_EQ(d.host.closeCalls, 1);
}

TEST(VersionFormClicks, TheAddressTurnsRedUnderTheMouse) {
    Dialog d;
    // Calls the handlers directly, so this covers the colours and not how the mouse events reach
    // them.
    d.form.LblURLMouseEnter();
    EXPECT_EQ(d.form.LblURL->font().color, colors::Red);
    d.form.LblURLMouseLeave();
    EXPECT_EQ(d.form.LblURL->font().color, colors::White);
}

}  // namespace
}  // namespace mk
