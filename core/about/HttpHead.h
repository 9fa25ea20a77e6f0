#pragma once
// One HEAD request without following redirects: the primitive the update check is built on.

#include <optional>
#include <string>

namespace mk {

struct HeadAnswer {
    bool answered = false;  // false: no connection, no name, time-out
    int status = 0;
    std::optional<std::string> location;  // the Location header, when present
    std::string error;                    // the failure's description when not answered
};

class IHttpHead {
public:
    virtual ~IHttpHead() = default;
    virtual HeadAnswer head(const std::string& url) = 0;
    virtual void disconnect() = 0;
};

}  // namespace mk
