#pragma once
// The version dialog: program name, version, logo, copyright line and the maker's address, and
// at each showing a check with the maker's site whether a newer release exists.

#include <memory>
#include <string>

#include "core/about/BevelLabel.h"
#include "core/about/HttpClient.h"
#include "core/forms/FormHost.h"
#include "core/forms/Shell.h"
#include "core/forms/Controls.h"

namespace mk {

namespace version_texts {
inline constexpr const char* Caption = "Mirokane?のバージョン情報";
inline constexpr const char* DownloadButton = "最新バージョンを\r\nダウンロード";
inline constexpr const char* Checking = "最新バージョンチェック中...";
inline constexpr const char* SiteUnreachable = "作者のサイトに接続できません。";
inline constexpr const char* UpToDate = "最新バージョンです。";
inline constexpr const char* NotUpToDate = "最新バージョンではありません。";
inline constexpr const char* DownloadPage = "page007.html#lcn003";
inline constexpr const char* MissingPageMark = "404.htm";
}  // namespace version_texts

struct VersionFormDeps {
    IHttpHead& http;
    IShell& shell;
    ITextMetrics& metrics;
    IFormHost& host;  // the dialog's own window
    int dpi = 96;
    std::string siteUrl;  // ends with "/"
};

// The logo drawn by Image1.
inline constexpr const char* LogoResource = "logo";

class VersionForm {
public:
    explicit VersionForm(VersionFormDeps deps);

    Form Window{version_texts::Caption};
    std::unique_ptr<BevelLabel> BevelLabel1;
    std::unique_ptr<BevelLabel> BevelLabel2;
    std::unique_ptr<Image> Image1;
    std::unique_ptr<BevelLabel> BevelLabel3;
    std::unique_ptr<Label> LblURL;
    std::unique_ptr<Label> LblCheckUpdate;
    std::unique_ptr<Button> BtnDownLoad;
    HttpClient IdHTTP1;

    // The address the last probe arrived at; empty after a refused redirect.
    std::string RealURL;

    void FormCreate();
    // The update check; runs at every showing, before the dialog becomes visible.
    void FormShow();
    // HEAD with redirects: true when the address is taken to exist; url then holds the
    // address arrived at, otherwise it is emptied.
    bool ProbeUrl(std::string& url);
    void IdHTTP1Redirect(std::string& dest, int& numRedirect, bool& handled, std::string& vMethod);
    void LblURLClick();
    void LblURLMouseEnter();
    void LblURLMouseLeave();
    void BtnDownLoadClick();

private:
    void buildStoredForm();
    int scaled(int designPixels) const;

    VersionFormDeps d_;
};

}  // namespace mk
