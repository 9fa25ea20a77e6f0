#pragma once
// The version dialog as the main window sees it.

namespace mk {

// Shows the version dialog modally.
class IVersionDialog {
public:
    virtual ~IVersionDialog() = default;
    virtual void showModal() = 0;
};

}  // namespace mk
