/*
 * Settles the maker's site address and reduces a version caption to bare digits, both through
 * trimmed copies; a configured address that fails the scheme, host or blank check gives way to the
 * compiled-in default.
 */
#include "core/about/MakerSite.h"

#include <algorithm>
#include <cctype>

namespace mk {

namespace {

std::string trimmed(const std::string& s) {
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto first = std::find_if_not(s.begin(), s.end(), isBlank);
    const auto last = std::find_if_not(s.rbegin(), s.rend(), isBlank).base();
    // A string of blanks only puts first at the end and last at the beginning; the comparison
    // keeps that reversed range from the constructor.
    return first < last ? std::string(first, last) : std::string();
}

void eraseAll(std::string& s, const std::string& what) {
    // The search resumes where text was removed. An empty what would match without erasing
    // anything, and the loop would not end.
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at)) {
        s.erase(at, what.size());
    }
}

bool startsWithNoCase(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::string makerSiteUrl(const std::optional<std::string>& configured) {
    if (!configured) {
        return DefaultMakerSiteUrl;
    }
    std::string url = trimmed(*configured);
    std::size_t hostStart = 0;
    if (startsWithNoCase(url, "http://")) {
        hostStart = 7;
    } else if (startsWithNoCase(url, "https://")) {
        hostStart = 8;
    } else {
        return DefaultMakerSiteUrl;
    }
    const bool hasHost = url.size() > hostStart && url[hostStart] != '/';
    const bool hasBlank = std::any_of(url.begin(), url.end(),
                                      [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    if (!hasHost || hasBlank) {
        return DefaultMakerSiteUrl;
    }
    if (url.back() != '/') {
        url += '/';
    }
    return url;
}

std::string versionDigits(const std::string& caption) {
    std::string s = caption;
    eraseAll(s, "Ver");
    // Trimming follows the removal of "Ver", which leaves the blank behind it at the front.
    s = trimmed(s);
    eraseAll(s, ".");
    return s;
}

}  // namespace mk
